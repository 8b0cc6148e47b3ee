#pragma once

#include <vector>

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

// True while a window manager runs on the default screen (it owns WM_S<n>).
bool windowManagerRuns(_XDisplay* display);
