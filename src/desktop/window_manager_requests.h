#pragma once

struct _XDisplay;

// Requests to the window manager about the game's mapped window (EWMH client
// messages to the root window); none waits for an answer.

// Asks the window manager to make the mapped window full-screen, or to end
// its full-screen (EWMH).
void requestFullscreen(_XDisplay* display, unsigned long window, bool on = true);

// Asks the window manager to make a mapped full-screen window span exactly
// the Xinerama head `head` (_NET_WM_FULLSCREEN_MONITORS).
void requestFullscreenMonitor(_XDisplay* display, unsigned long window, int head);

// Asks the window manager which frame it would put around `window`; it
// answers in the window's _NET_FRAME_EXTENTS.
void requestFrameExtents(_XDisplay* display, unsigned long window);
