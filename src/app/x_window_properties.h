#pragma once

#include <string>
#include <vector>

struct _XDisplay;

// Requests on another client's window, made through a connection of the
// game's own; none of them waits for the server (the caller syncs).

// The first window, searched depth-first from the root, whose WM_NAME is
// `name`; 0 if none. Window managers reparent their clients into frames, so
// the whole tree is searched.
unsigned long findWindowNamed(_XDisplay* display, const std::string& name);

// What desktops show and match the window by: WM_CLASS "quarrystone",
// "Quarrystone"; _NET_WM_NAME "Quarrystone" (UTF-8); _NET_WM_ICON from
// `icon` (left alone when empty); _NET_WM_PID with WM_CLIENT_MACHINE, the
// pair a window manager needs to kill a hung client.
void setWindowIdentity(_XDisplay* display, unsigned long window, const std::vector<unsigned long>& icon);

// WM_PROTOCOLS lists WM_DELETE_WINDOW, so that a window manager closes the
// window by asking instead of killing the connection.
void setDeleteWindowProtocol(_XDisplay* display, unsigned long window);

// Asks the window manager to make the window full-screen (EWMH). The
// engine pins a window it cannot resize to the size it had when made, which
// a window manager may have cut to fit beside a panel; the pin moves to the
// screen's size, or the window manager keeps the window that small.
void requestFullscreen(_XDisplay* display, unsigned long window);

// True while a window manager runs on the default screen (it owns WM_S0).
bool windowManagerRuns(_XDisplay* display);

// True for a window that no window manager manages (the engine makes its
// window so when it switched the video mode itself).
bool isOverrideRedirect(_XDisplay* display, unsigned long window);
