#pragma once

#include <string>
#include <vector>

#include "desktop/screen_rect.h"

struct _XDisplay;

struct Monitor {
    ScreenRect rect;
    bool primary = false;
    std::string name;  // RandR's name (an output's, "DUMMY0"), or "head N"
};

// The monitors of the default screen: RandR 1.5's monitors, else Xinerama's
// heads, else the whole screen as one. Empty only without a display. A
// monitor of no size or of a size no screen holds (any client can set one
// with xrandr --setmonitor) is left out.
std::vector<Monitor> queryMonitors(_XDisplay* display);

// The monitor the game plays on: the primary one, else the one under the
// pointer at (pointerX, pointerY), else the first. Returns its index, or -1
// when there is none.
int chooseMonitor(const std::vector<Monitor>& monitors, int pointerX, int pointerY);

// chooseMonitor() for the pointer where it is now; an empty rectangle when
// there is no monitor at all.
ScreenRect gameMonitor(_XDisplay* display);
// The same monitor with its name; an empty one when there is none.
Monitor gameMonitorOf(_XDisplay* display, const std::vector<Monitor>& monitors);

// The monitor named like `wanted` (or, without names, at its place); -1 when
// it is gone.
int findMonitor(const std::vector<Monitor>& monitors, const Monitor& wanted);

// The monitor under the point (x, y); -1 when none is.
int monitorAt(const std::vector<Monitor>& monitors, long long x, long long y);

// Xinerama's number for the head at `monitor`, as _NET_WM_FULLSCREEN_MONITORS
// wants it; -1 when there is one head only (the window manager has nothing to
// choose then), Xinerama is missing or has no such head.
int fullscreenHead(_XDisplay* display, const ScreenRect& monitor);
