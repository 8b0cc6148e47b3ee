#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "common/window_request.h"
#include "desktop/frame_extents.h"
#include "desktop/monitors.h"
#include "desktop/property_reads.h"

struct _XDisplay;

// Full-screen or a window, and on which monitor: the game's monitor is the
// one under its window's centre, read again whenever the window moves and
// after every monitor change. The window keeps to that monitor as monitors
// and panels change, and switches between full-screen and a window on the
// player's key or the window manager's own toggle; a window comes back
// where the player had it. Every request is checked against what the window
// manager then did (window_answer.cpp). Without a window manager the game
// places and sizes the window itself.
//
// window_placement.cpp holds the switch and the following of the desktop;
// window_answer.cpp the check of each answer.
class WindowPlacement {
public:
    // `rect` is where the window opens (planned for the frame `expected` in
    // a window); `request` what the settings ask for.
    WindowPlacement(_XDisplay* display, unsigned long window, const Monitor& monitor, const WindowRequest& request,
                    const ScreenRect& rect, const FrameExtents& expected);

    bool fullscreen() const { return isFullscreen; }

    // Called once the window is shown and placed: from now on changes of its
    // place and full-screen state come from outside. A window is centred
    // again if its frame is not the one expected.
    void settle();

    // Full-screen on the monitor the window is on, or a window there where
    // the player had it.
    void toggle();
    // The window's _NET_WM_STATE changed: follows the window manager's own
    // toggle.
    void followState();
    // The window's _NET_FRAME_EXTENTS changed: a window is centred again
    // with the frame it really has (KWin does not say it beforehand).
    void followFrame();
    // The window moved or changed its size: the answer to a request, or a
    // move of the player's (the game's monitor and the player's place are
    // where it is now).
    void followConfigure();
    // Monitors or panels changed: full-screen covers its monitor again (the
    // one it left, when that comes back), or the monitor the game would
    // choose now if its own is gone; a window is fitted into its monitor's
    // free area again when it no longer fits. After a change of monitors
    // (not of panels) a window manager that moves the window of its own
    // accord (IceWM, xfwm4) finds it put back.
    void followDesktop(bool monitorsChanged);

    // A request the window manager has not answered in time is asked again
    // once, another way; then what it gave is taken. Cheap when nothing
    // waits.
    void checkAnswer();
    // Milliseconds until checkAnswer() has something to do; -1 when nothing
    // waits.
    int msUntilCheck() const;

private:
    using Clock = std::chrono::steady_clock;

    // What the game asked the window manager for, until it shows.
    struct Awaited {
        bool active = false;
        bool fullscreen = false;
        // A window's frame corner and own size (as planned), or the monitor
        // full-screen covers.
        ScreenRect rect;
        Monitor monitor;
        // Nothing was asked: the place is held against a window manager that
        // moves the window on a desktop change of its own accord.
        bool hold = false;
        int asks = 0;
        // The window was unmapped and mapped anew: the window manager drops
        // and sets its state on the way, which is no toggle of its own.
        bool remapped = false;
        int quickAsks = 0;
        Clock::time_point deadline;
        std::string doneLine;
    };

    void goFullscreen(const Monitor& target, bool askManager, const std::string& doneLine);
    void goWindowed(const Monitor& target, const ScreenRect& rect, bool askManager, const std::string& doneLine);
    void askForFullscreen(bool on);
    void askFullscreenMonitor(const Monitor& target);
    ScreenRect windowRect(const ScreenRect& monitor);
    ScreenRect placeToReturnTo();
    void placeWindow(const ScreenRect& rect);
    const FrameExtents& frame();
    Monitor monitorUnderWindow(const WindowOnRoot& where) const;
    void moveResize(const ScreenRect& rect);
    void followFullscreenDesktop(bool monitorsChanged);
    void followWindowDesktop(bool monitorsChanged);
    void noteWhereItIs(const WindowOnRoot& where);

    // window_answer.cpp
    void await(bool wantFullscreen, const ScreenRect& rect, const std::string& doneLine);
    void hold();
    bool answered(const WindowOnRoot& where) const;
    void checkConfigure(const WindowOnRoot& where);
    void askAgain(const WindowOnRoot& where);
    void remap();
    void takeWhatWasGiven(const WindowOnRoot& where);
    void answerDone(const WindowOnRoot& where);

    _XDisplay* display;
    unsigned long window;
    // The monitors as of the last change, and the game's among them.
    std::vector<Monitor> monitors;
    Monitor monitor;
    bool isFullscreen;
    // The size of a window, when the game is not full-screen.
    WindowRequest windowed;
    bool settled = false;
    // The state the game asked the window manager for, until it shows.
    bool awaitingState = false;
    Clock::time_point askedAt;
    Awaited awaited;
    // Where the player had the window (frame corner and own size), for the
    // way back from full-screen; empty until the window was shown.
    ScreenRect playerPlace;
    // Where the game last put a window: frame corner and own size.
    ScreenRect placed;
    // The monitor full-screen was on when it went away, to go back to when
    // it comes back; empty while none went.
    std::string lostMonitor;
    bool frameKnown = false;
    FrameExtents frameExtents;
};
