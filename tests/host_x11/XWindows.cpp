/*
 * Counts the viewable direct children of the X root window, over a connection opened and closed
 * within each call.
 */
#include "XWindows.h"

#include <X11/Xlib.h>

#include <cstdlib>

namespace k822hosttest
{
int countViewableTopLevelWindows()
{
    Display* display = XOpenDisplay (std::getenv ("DISPLAY"));
    if (display == nullptr)
        return -1;

    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    int viewable = 0;

    if (XQueryTree (display, DefaultRootWindow (display), &root, &parent, &children, &count) != 0)
    {
        for (unsigned int i = 0; i < count; ++i)
        {
            XWindowAttributes attributes;
            // A window that is unmapped, or has an unmapped ancestor, is not IsViewable and is
            // left out.
            if (XGetWindowAttributes (display, children[i], &attributes) != 0 && attributes.map_state == IsViewable)
                ++viewable;
        }

        // The list is allocated by Xlib and freed here; it is null when the root has no children.
        if (children != nullptr)
            XFree (children);
    }

    XCloseDisplay (display);
    return viewable;
}
} // namespace k822hosttest
