#pragma once

#include <string>
#include <vector>

struct _XDisplay;
struct ScreenRect;

// Properties of the game's window, set before it is first mapped so that a
// window manager sees them as it takes the window on; none of them waits for
// the server (the caller syncs).

// What desktops show and match the window by: WM_CLASS "quarrystone",
// "Quarrystone"; _NET_WM_NAME "Quarrystone" (UTF-8); _NET_WM_ICON from
// `icon` (left alone when empty); _NET_WM_PID with WM_CLIENT_MACHINE, the
// pair a window manager needs to kill a hung client.
void setWindowIdentity(_XDisplay* display, unsigned long window, const std::vector<unsigned long>& icon);

// WM_PROTOCOLS lists WM_DELETE_WINDOW, so that a window manager closes the
// window by asking instead of killing the connection.
void setDeleteWindowProtocol(_XDisplay* display, unsigned long window);

// Size hints: the window's place (so that a window manager opens it on the
// game's monitor) and its size as both the least and the most it may have,
// so that nobody resizes it (tiling window managers float such a window).
void setPlaceAndFixedSize(_XDisplay* display, unsigned long window, const ScreenRect& rect);

// Size hints with the place only: a full-screen window must be free for the
// window manager to give it its monitor's size, whatever that becomes.
void setPlaceOnly(_XDisplay* display, unsigned long window, const ScreenRect& rect);

// _MOTIF_WM_HINTS without maximize and resize, in functions and frame
// buttons alike: a window of a fixed size offers no button that cannot work.
void setNoMaximize(_XDisplay* display, unsigned long window);

// Removes _MOTIF_WM_HINTS: the window manager's usual frame and functions.
void clearMotifHints(_XDisplay* display, unsigned long window);

// Marks a window not yet mapped as full-screen (EWMH _NET_WM_STATE), which a
// window manager honours as it maps it.
void setFullscreenState(_XDisplay* display, unsigned long window);

// True while the window's _NET_WM_STATE lists _NET_WM_STATE_FULLSCREEN.
bool hasFullscreenState(_XDisplay* display, unsigned long window);

// Asks the window manager to make the mapped window full-screen, or to end
// its full-screen (EWMH).
void requestFullscreen(_XDisplay* display, unsigned long window, bool on = true);

// Asks the window manager to make a mapped full-screen window span exactly
// the Xinerama head `head` (_NET_WM_FULLSCREEN_MONITORS).
void requestFullscreenMonitor(_XDisplay* display, unsigned long window, int head);

// Asks the window manager which frame it would put around `window`; it
// answers in the window's _NET_FRAME_EXTENTS.
void requestFrameExtents(_XDisplay* display, unsigned long window);

// The first `count` 32-bit CARDINALs of `window`'s `property`; empty when
// the property is missing, of another type, or shorter.
std::vector<long> readCardinals(_XDisplay* display, unsigned long window, const char* property, int count);

// All the 32-bit CARDINALs, or WINDOWs, of `window`'s `property`; empty when
// it is missing or of another type.
std::vector<long> readCardinalList(_XDisplay* display, unsigned long window, const char* property);
std::vector<long> readWindowList(_XDisplay* display, unsigned long window, const char* property);

// True while a window manager runs on the default screen (it owns WM_S<n>).
bool windowManagerRuns(_XDisplay* display);
