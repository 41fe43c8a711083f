#pragma once

#include <cstdlib>
#include <dlfcn.h>
#include <initializer_list>

namespace k822test
{
// A bare X server without a window manager lacks the window-manager atoms, and the
// framework sets window properties with whatever atom it looked up, 0 included (a fatal
// X error). Creating the atoms on the server first lets real windows open. The
// connection stays open: a server whose last client leaves resets and forgets them.
inline void createWindowManagerAtoms()
{
    void* x11 = dlopen ("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
    if (x11 == nullptr)
        return;

    using OpenDisplay = void* (*) (const char*);
    using InternAtom = unsigned long (*) (void*, const char*, int);

    auto openDisplay = reinterpret_cast<OpenDisplay> (dlsym (x11, "XOpenDisplay"));
    auto internAtom = reinterpret_cast<InternAtom> (dlsym (x11, "XInternAtom"));

    if (openDisplay != nullptr && internAtom != nullptr)
    {
        if (void* display = openDisplay (std::getenv ("DISPLAY")))
        {
            for (const char* name : { "WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "_NET_WM_PING",
                                      "WM_CHANGE_STATE", "WM_STATE", "_NET_WM_WINDOW_TYPE", "_NET_WM_STATE",
                                      "_NET_WM_STATE_HIDDEN", "_NET_WM_WINDOW_TYPE_NORMAL", "_NET_WM_WINDOW_TYPE_COMBO",
                                      "_KDE_NET_WM_WINDOW_TYPE_OVERRIDE", "_MOTIF_WM_HINTS", "_NET_WM_ALLOWED_ACTIONS",
                                      "_WIN_HINTS", "KWM_WIN_DECORATION" })
                internAtom (display, name, 0);
        }
    }
}
} // namespace k822test
