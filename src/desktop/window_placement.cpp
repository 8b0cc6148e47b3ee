// The switch between full-screen and a window, and the following of the
// desktop's changes. The check of each answer is in window_answer.cpp.
#include "desktop/window_placement.h"

#include <X11/Xlib.h>

#include "common/log.h"
#include "desktop/free_area.h"
#include "desktop/window_manager_requests.h"
#include "desktop/window_plan.h"
#include "desktop/window_properties.h"

namespace {

// A window manager that has not shown the state the game asked for by now
// refused it; later changes are its own.
const auto StateAnswerTimeout = std::chrono::seconds(2);

void log(const std::string& line) { logMessage(line.c_str()); }

}  // namespace

WindowPlacement::WindowPlacement(Display* connection, unsigned long gameWindow, const Monitor& gameMonitor,
                                 const WindowRequest& request, const ScreenRect&, const FrameExtents& expected)
    : display(connection),
      window(gameWindow),
      monitors(queryMonitors(connection)),
      monitor(gameMonitor),
      isFullscreen(request.fullscreen),
      windowed(request.fullscreen ? windowAfterFullscreenStart(request) : request),
      frameKnown(!request.fullscreen),
      frameExtents(expected) {}

void WindowPlacement::settle() {
    settled = true;
    const WindowOnRoot where = windowOnRoot(display, window);
    if (isFullscreen) {
        // Free of size hints, so that the window manager can give the window
        // its monitor's size whenever that changes.
        setPlaceOnly(display, window, monitor.rect);
        XFlush(display);
    } else {
        placed = where.placed();
        noteWhereItIs(where);
    }
    followFrame();
}

void WindowPlacement::toggle() {
    if (isFullscreen) {
        const ScreenRect rect = placeToReturnTo();
        const int under = monitorAt(monitors, rect.centreX(), rect.centreY());
        const Monitor target = under >= 0 ? monitors[static_cast<std::size_t>(under)] : monitor;
        goWindowed(target, rect, true, "A window on monitor " + target.name + ", " + describeRect(rect));
    } else {
        // fluxbox tells a window nothing of a move of its frame, and may
        // have stretched it by its title bar meanwhile: where the player had
        // it is read now, at the size the game gave it.
        const WindowOnRoot where = windowOnRoot(display, window);
        if (!where.client.empty() && (!awaited.active || awaited.hold)) {
            const ScreenRect place = where.placed();
            playerPlace = {place.x, place.y, placed.width, placed.height};
        }
        const Monitor target = monitorUnderWindow(where);
        goFullscreen(target, true, "Full-screen on monitor " + target.name + ", " + describeRect(target.rect));
    }
}

void WindowPlacement::followState() {
    if (!settled || (awaited.active && awaited.remapped) || !windowManagerRuns(display)) {
        return;
    }
    const bool stateFullscreen = hasFullscreenState(display, window);
    if (awaitingState) {
        awaitingState =
            stateFullscreen != isFullscreen && std::chrono::steady_clock::now() - askedAt < StateAnswerTimeout;
        // KWin puts a window whose full-screen ends back where it was
        // before, after the game's own move: once more, now it has answered.
        if (!awaitingState && !isFullscreen && awaited.active && !awaited.fullscreen) {
            placeWindow(awaited.rect);
        }
        return;
    }
    if (stateFullscreen == isFullscreen) {
        return;
    }
    log(stateFullscreen ? "The window manager made the game full-screen"
                        : "The window manager ended the game's full-screen");
    if (stateFullscreen) {
        goFullscreen(monitorUnderWindow(windowOnRoot(display, window)), false, "");
    } else {
        goWindowed(monitor, placeToReturnTo(), false, "");
    }
}

void WindowPlacement::followFrame() {
    if (!settled || isFullscreen) {
        return;
    }
    const FrameExtents now = readFrameExtents(display, window);
    if (now.none() || now == frame()) {
        return;
    }
    frameExtents = now;
    const ScreenRect rect = windowRect(monitor.rect);
    placeWindow(rect);
    await(false, rect, "");
}

void WindowPlacement::followConfigure() {
    if (!settled) {
        return;
    }
    const WindowOnRoot where = windowOnRoot(display, window);
    if (where.client.empty()) {
        return;
    }
    if (awaited.active) {
        checkConfigure(where);
        return;
    }
    noteWhereItIs(where);
}

// The window's centre says which monitor is the game's; a window of the
// size the game gave it is where the player wants it.
void WindowPlacement::noteWhereItIs(const WindowOnRoot& where) {
    if (where.client.empty()) {
        return;
    }
    monitor = monitorUnderWindow(where);
    const ScreenRect place = where.placed();
    if (!isFullscreen && place.width == placed.width && place.height == placed.height) {
        playerPlace = place;
    }
}

void WindowPlacement::followDesktop(bool monitorsChanged) {
    monitors = queryMonitors(display);
    if (isFullscreen) {
        followFullscreenDesktop(monitorsChanged);
    } else {
        followWindowDesktop(monitorsChanged);
    }
}

void WindowPlacement::followFullscreenDesktop(bool monitorsChanged) {
    const int back = lostMonitor.empty() ? -1 : findMonitor(monitors, Monitor{{}, false, lostMonitor});
    if (back >= 0 && lostMonitor != monitor.name) {
        const Monitor target = monitors[static_cast<std::size_t>(back)];
        lostMonitor.clear();
        goFullscreen(target, false,
                     "Monitor " + target.name + " is back; full-screen returns to it, " + describeRect(target.rect));
        return;
    }
    const int found = findMonitor(monitors, monitor);
    if (found < 0) {
        const Monitor target = gameMonitorOf(display, monitors);
        if (target.rect.empty()) {
            return;
        }
        if (lostMonitor.empty()) {
            lostMonitor = monitor.name;
        }
        goFullscreen(target, false,
                     "Monitor " + monitor.name + " is gone; full-screen moves to " + target.name + ", " +
                         describeRect(target.rect));
        return;
    }
    const Monitor target = monitors[static_cast<std::size_t>(found)];
    if (target.rect != monitor.rect) {
        goFullscreen(target, false,
                     "Full-screen follows monitor " + target.name + ", now " + describeRect(target.rect));
        return;
    }
    monitor = target;
    if (monitorsChanged) {
        hold();
    }
}

// A window the game shrank to fit, or one as large as the room, follows its
// free area as it changes (a panel that comes back after a mode change
// moves the middle); one of the size asked for moves only when it no
// longer fits.
void WindowPlacement::followWindowDesktop(bool monitorsChanged) {
    const int found = findMonitor(monitors, monitor);
    const bool gone = found < 0;
    const Monitor target = gone ? gameMonitorOf(display, monitors) : monitors[static_cast<std::size_t>(found)];
    if (target.rect.empty()) {
        return;
    }
    const ScreenRect rect = windowRect(target.rect);
    const bool fitted = windowed.width <= 0 || windowed.height <= 0 || placed.width < windowed.width ||
                        placed.height < windowed.height;
    const bool fits = freeAreaOn(display, target.rect).contains(windowOnRoot(display, window).outer());
    if (!gone && fits && !(fitted && rect != placed)) {
        monitor = target;
        if (monitorsChanged) {
            hold();
        }
        return;
    }
    const std::string line = (gone ? "Monitor " + monitor.name + " is gone; the window moves to " + target.name
                                   : "The window is fitted into the free area of monitor " + target.name) +
                             ", " + describeRect(rect);
    goWindowed(target, rect, false, line);
}

void WindowPlacement::goFullscreen(const Monitor& target, bool askManager, const std::string& doneLine) {
    isFullscreen = true;
    monitor = target;
    // Free of size hints, so that the window manager can give the window
    // its monitor's size now and whenever that changes.
    setPlaceOnly(display, window, target.rect);
    clearMotifHints(display, window);
    if (windowManagerRuns(display)) {
        if (askManager) {
            askForFullscreen(true);
        }
        askFullscreenMonitor(target);
    } else {
        setFullscreenState(display, window);
    }
    // A window manager that sized the window while its hints still fixed
    // the size (openbox) keeps that size until asked again.
    moveResize(target.rect);
    await(true, target.rect, doneLine);
}

void WindowPlacement::askFullscreenMonitor(const Monitor& target) {
    const int head = fullscreenHead(display, target.rect);
    if (head >= 0) {
        requestFullscreenMonitor(display, window, head);
    }
}

// Asks the window manager to set or end full-screen, and waits a while for
// its answer before taking a state it reports as its own.
void WindowPlacement::askForFullscreen(bool on) {
    requestFullscreen(display, window, on);
    awaitingState = true;
    askedAt = std::chrono::steady_clock::now();
}

void WindowPlacement::goWindowed(const Monitor& target, const ScreenRect& rect, bool askManager,
                                 const std::string& doneLine) {
    isFullscreen = false;
    monitor = target;
    setNoMaximize(display, window);
    if (windowManagerRuns(display)) {
        if (askManager) {
            askForFullscreen(false);
        }
    } else {
        clearFullscreenState(display, window);
    }
    // The window manager puts an unfullscreened window back where it was
    // before, which for a game started full-screen is the whole monitor.
    placeWindow(rect);
    await(false, rect, doneLine);
}

// Where the player had the window, while that place is on a monitor;
// otherwise centred in its monitor's free area.
ScreenRect WindowPlacement::placeToReturnTo() {
    if (!playerPlace.empty() && monitorAt(monitors, playerPlace.centreX(), playerPlace.centreY()) >= 0) {
        return playerPlace;
    }
    return windowRect(monitor.rect);
}

ScreenRect WindowPlacement::windowRect(const ScreenRect& on) {
    return planWindow(windowed, on, freeAreaOn(display, on), frame());
}

const FrameExtents& WindowPlacement::frame() {
    if (!frameKnown) {
        frameExtents = expectedFrame(display);
        frameKnown = true;
    }
    return frameExtents;
}

void WindowPlacement::placeWindow(const ScreenRect& rect) {
    setPlaceAndFixedSize(display, window, rect);
    moveResize(rect);
    placed = rect;
}

Monitor WindowPlacement::monitorUnderWindow(const WindowOnRoot& where) const {
    const ScreenRect outer = where.outer();
    const int under = where.client.empty() ? -1 : monitorAt(monitors, outer.centreX(), outer.centreY());
    if (under >= 0) {
        return monitors[static_cast<std::size_t>(under)];
    }
    const int same = findMonitor(monitors, monitor);
    return same >= 0 ? monitors[static_cast<std::size_t>(same)] : gameMonitorOf(display, monitors);
}

// A rectangle of no size would be an X error (BadValue): there is nothing
// to ask for then.
void WindowPlacement::moveResize(const ScreenRect& rect) {
    if (rect.empty()) {
        return;
    }
    XMoveResizeWindow(display, window, rect.x, rect.y, static_cast<unsigned>(rect.width),
                      static_cast<unsigned>(rect.height));
    XFlush(display);
}
