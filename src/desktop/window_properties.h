#pragma once

struct _XDisplay;
struct ScreenRect;

// Properties the game sets on its own window: most before it is first
// mapped, so that a window manager sees them as it takes the window on; the
// size hints and frame hints again when the window switches between
// full-screen and a window. None of them waits for the server (the caller
// syncs).

// What desktops show and match the window by: WM_CLASS "quarrystone",
// "Quarrystone"; _NET_WM_NAME "Quarrystone" (UTF-8); _NET_WM_ICON from
// the game's icon (window_icon.h); _NET_WM_PID with WM_CLIENT_MACHINE, the
// pair a window manager needs to kill a hung client.
void setWindowIdentity(_XDisplay* display, unsigned long window);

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

// Removes the window's _NET_WM_STATE: with no window manager to ask, the
// game ends its own full-screen.
void clearFullscreenState(_XDisplay* display, unsigned long window);
