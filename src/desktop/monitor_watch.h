#pragma once

struct _XDisplay;
union _XEvent;

// Asks the X server to tell this connection when monitors change (RandR's
// screen, CRTC and output events) and when the desktop's work areas change
// (property changes on the root window). Returns RandR's event base, or -1
// without RandR.
int watchDesktopChanges(_XDisplay* display);

// True for a RandR event (`randrBase` from watchDesktopChanges()); Xlib's
// idea of the screen's size is brought up to date with it.
bool isMonitorChange(const _XEvent& event, int randrBase);

// True for a change of a root property that says what panels leave free.
bool isWorkAreaChange(_XDisplay* display, const _XEvent& event);
