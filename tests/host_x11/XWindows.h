#pragma once

// What the X server shows, asked directly (kept apart from the framework's headers,
// which clash with Xlib's macros).
namespace k822hosttest
{
// Top-level windows of the default screen that are mapped and viewable; -1 without a display.
int countViewableTopLevelWindows();
} // namespace k822hosttest
