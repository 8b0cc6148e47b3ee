#pragma once

#include <chrono>

#include "desktop/frame_extents.h"
#include "desktop/monitors.h"

struct _XDisplay;

// Full-screen or a window, and on which monitor: the game's window keeps to
// its monitor as monitors and panels change, and switches between the two
// on the player's key or the window manager's own toggle. Without a window
// manager the game places and sizes the window itself.
class WindowPlacement {
public:
    // `windowWidth` x `windowHeight` is the size wanted in a window (0 x 0:
    // none given); `rect` where the window opens, planned for the frame
    // `expected` in a window.
    WindowPlacement(_XDisplay* display, unsigned long window, const Monitor& monitor, bool fullscreen,
                    int windowWidth, int windowHeight, const ScreenRect& rect, const FrameExtents& expected);

    bool fullscreen() const { return isFullscreen; }

    // Called once the window is shown and placed: from now on changes of its
    // full-screen state come from outside. A window is centred again if its
    // frame is not the one expected.
    void settle();

    // Full-screen on the monitor the window is on, or a window there.
    void toggle();
    // The window's _NET_WM_STATE changed: follows the window manager's own
    // toggle.
    void followState();
    // The window's _NET_FRAME_EXTENTS changed: a window is centred again
    // with the frame it really has (KWin does not say it beforehand).
    void followFrame();
    // The window moved or changed its size: while the game is placing a
    // window, a window manager that put it elsewhere is asked again.
    void followConfigure();
    // Monitors or panels changed: full-screen covers its monitor again, or
    // the monitor the game would choose now if its own is gone; a window is
    // fitted into its monitor's free area again when it no longer fits.
    void followDesktop();

private:
    void goFullscreen(const Monitor& target, bool askManager);
    void askForFullscreen(bool on);
    void goWindowed(const Monitor& target, bool askManager);
    ScreenRect windowRect(const ScreenRect& monitor);
    void placeWindow(const ScreenRect& rect);
    ScreenRect frameRect();
    FrameExtents frameNow();
    const FrameExtents& frame();
    Monitor monitorUnderWindow();
    void moveResize(const ScreenRect& rect);

    _XDisplay* display;
    unsigned long window;
    Monitor monitor;
    bool isFullscreen;
    int wantedWidth;
    int wantedHeight;
    bool settled = false;
    // The state the game asked the window manager for, until it shows.
    bool awaitingState = false;
    std::chrono::steady_clock::time_point askedAt;
    // Where the game last put a window, and until when it insists.
    ScreenRect placed;
    std::chrono::steady_clock::time_point placingUntil;
    int placingAsks = 0;
    bool frameKnown = false;
    FrameExtents frameExtents;
};
