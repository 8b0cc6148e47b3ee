#pragma once

#include <vector>

#include "desktop/frame_extents.h"
#include "desktop/screen_rect.h"

struct _XDisplay;

// What the server says of windows and their properties: each read waits
// for its answer.

// The first `count` 32-bit CARDINALs of `window`'s `property`; empty when
// the property is missing, of another type, or shorter.
std::vector<long> readCardinals(_XDisplay* display, unsigned long window, const char* property, int count);

// All the 32-bit CARDINALs, or WINDOWs, of `window`'s `property`; empty when
// it is missing or of another type.
std::vector<long> readCardinalList(_XDisplay* display, unsigned long window, const char* property);
std::vector<long> readWindowList(_XDisplay* display, unsigned long window, const char* property);

// True while the window's _NET_WM_STATE lists _NET_WM_STATE_FULLSCREEN.
bool hasFullscreenState(_XDisplay* display, unsigned long window);

// True while a window manager runs on the default screen: it owns WM_S<n>,
// or the root's _NET_SUPPORTING_WM_CHECK names a live window that names
// itself the same way (fluxbox owns no selection).
bool windowManagerRuns(_XDisplay* display);

// Where a window is on the root, and the frame its window manager says it
// put around it.
struct WindowOnRoot {
    ScreenRect client;  // the window itself; empty when it cannot be read
    FrameExtents frame;

    // The window with its frame.
    ScreenRect outer() const {
        return {client.x - frame.left, client.y - frame.top, client.width + frame.left + frame.right,
                client.height + frame.top + frame.bottom};
    }
    // Where a window manager that places by the frame's corner has put it:
    // the frame's corner and the window's own size, as a place is asked for.
    ScreenRect placed() const { return {client.x - frame.left, client.y - frame.top, client.width, client.height}; }
};

// The window's rectangle on the root and its frame, read once.
WindowOnRoot windowOnRoot(_XDisplay* display, unsigned long window);

// True once a window manager has let the window go: its WM_STATE is gone or
// says withdrawn.
bool isWithdrawn(_XDisplay* display, unsigned long window);
