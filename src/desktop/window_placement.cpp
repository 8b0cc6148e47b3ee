#include "desktop/window_placement.h"

#include <X11/Xlib.h>

#include <string>
#include <vector>

#include "common/log.h"
#include "desktop/free_area.h"
#include "desktop/window_plan.h"
#include "desktop/property_reads.h"
#include "desktop/window_manager_requests.h"
#include "desktop/window_properties.h"

namespace {

// A window's size when the settings give none and the game did not start in
// a window; fitted to the free area like any other.
const int DefaultWindowWidth = 1280;
const int DefaultWindowHeight = 720;

// A window manager that has not shown the state the game asked for by now
// refused it; later changes are its own.
const auto StateAnswerTimeout = std::chrono::seconds(2);

bool inside(const ScreenRect& inner, const ScreenRect& outer) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
}

std::string describe(const ScreenRect& r) {
    return std::to_string(r.width) + " x " + std::to_string(r.height) + " at " + std::to_string(r.x) + ", " +
           std::to_string(r.y);
}

// The monitor named like `wanted` (or, without names, at its place); -1 when
// it is gone.
int findMonitor(const std::vector<Monitor>& monitors, const Monitor& wanted) {
    for (std::size_t i = 0; i < monitors.size(); ++i) {
        const bool same = wanted.name.empty() ? monitors[i].rect == wanted.rect : monitors[i].name == wanted.name;
        if (same && !monitors[i].rect.empty()) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

}  // namespace

WindowPlacement::WindowPlacement(Display* connection, unsigned long gameWindow, const Monitor& gameMonitor,
                                 bool fullscreen, int windowWidth, int windowHeight, const ScreenRect& rect,
                                 const FrameExtents& expected)
    : display(connection),
      window(gameWindow),
      monitor(gameMonitor),
      isFullscreen(fullscreen),
      wantedWidth(windowWidth),
      wantedHeight(windowHeight),
      frameKnown(!fullscreen),
      frameExtents(expected) {
    if (wantedWidth <= 0 || wantedHeight <= 0) {
        // A window as large as fits keeps the size it opened with.
        wantedWidth = fullscreen ? DefaultWindowWidth : rect.width;
        wantedHeight = fullscreen ? DefaultWindowHeight : rect.height;
    }
}

void WindowPlacement::settle() {
    settled = true;
    if (isFullscreen) {
        // Free of size hints, so that the window manager can give the window
        // its monitor's size whenever that changes.
        setPlaceOnly(display, window, monitor.rect);
        XFlush(display);
    }
    followFrame();
}

void WindowPlacement::toggle() {
    if (isFullscreen) {
        goWindowed(monitor, true);
    } else {
        goFullscreen(monitorUnderWindow(), true);
    }
}

void WindowPlacement::followState() {
    if (!settled || !windowManagerRuns(display)) {
        return;
    }
    const bool stateFullscreen = hasFullscreenState(display, window);
    if (awaitingState) {
        awaitingState =
            stateFullscreen != isFullscreen && std::chrono::steady_clock::now() - askedAt < StateAnswerTimeout;
        // KWin puts a window whose full-screen ends back where it was
        // before, after the game's own move: once more, now it has answered.
        if (!awaitingState && !isFullscreen) {
            placeWindow(windowRect(monitor.rect));
        }
        return;
    }
    if (stateFullscreen == isFullscreen) {
        return;
    }
    logMessage(stateFullscreen ? "The window manager made the game full-screen"
                               : "The window manager ended the game's full-screen");
    if (stateFullscreen) {
        goFullscreen(monitorUnderWindow(), false);
    } else {
        goWindowed(monitor, false);
    }
}

void WindowPlacement::followFrame() {
    if (!settled || isFullscreen) {
        return;
    }
    const FrameExtents now = frameNow();
    if (now.none() || now == frame()) {
        return;
    }
    frameExtents = now;
    placeWindow(windowRect(monitor.rect));
}

void WindowPlacement::followDesktop() {
    const std::vector<Monitor> monitors = queryMonitors(display);
    const int found = findMonitor(monitors, monitor);
    const bool gone = found < 0;
    const Monitor target = gone ? gameMonitorOf(display, monitors) : monitors[static_cast<std::size_t>(found)];
    if (target.rect.empty()) {
        return;
    }
    if (isFullscreen) {
        if (!gone && target.rect == monitor.rect) {
            return;
        }
        const std::string line =
            gone ? "Monitor " + monitor.name + " is gone; full-screen moves to " + target.name + ", " +
                       describe(target.rect)
                 : "Full-screen follows monitor " + target.name + ", now " + describe(target.rect);
        logMessage(line.c_str());
        goFullscreen(target, false);
        return;
    }
    // A window the game shrank to fit follows its free area as it changes (a
    // panel that comes back after a mode change moves the middle); one of
    // the size asked for moves only when it no longer fits.
    const ScreenRect rect = windowRect(target.rect);
    const bool shrunk =
        wantedWidth <= 0 || wantedHeight <= 0 || placed.width < wantedWidth || placed.height < wantedHeight;
    if (!gone && inside(frameRect(), freeAreaOn(display, target.rect)) && !(shrunk && rect != placed)) {
        monitor = target;
        return;
    }
    const std::string line = (gone ? "Monitor " + monitor.name + " is gone; the window moves to " + target.name
                                   : "The window is fitted into the free area of monitor " + target.name) +
                             ", " + describe(rect);
    logMessage(line.c_str());
    goWindowed(target, false);
}

void WindowPlacement::goFullscreen(const Monitor& target, bool askManager) {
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
        const int head = fullscreenHead(display, target.rect);
        if (head >= 0) {
            requestFullscreenMonitor(display, window, head);
        }
    } else {
        setFullscreenState(display, window);
    }
    // A window manager that sized the window while its hints still fixed
    // the size (openbox) keeps that size until asked again.
    moveResize(target.rect);
    if (askManager) {
        const std::string line = "Full-screen on monitor " + target.name + ", " + describe(target.rect);
        logMessage(line.c_str());
    }
}

// Asks the window manager to set or end full-screen, and waits a while for
// its answer before taking a state it reports as its own.
void WindowPlacement::askForFullscreen(bool on) {
    requestFullscreen(display, window, on);
    awaitingState = true;
    askedAt = std::chrono::steady_clock::now();
}

void WindowPlacement::goWindowed(const Monitor& target, bool askManager) {
    isFullscreen = false;
    monitor = target;
    const ScreenRect rect = windowRect(target.rect);
    setNoMaximize(display, window);
    if (windowManagerRuns(display)) {
        if (askManager) {
            askForFullscreen(false);
        }
    } else {
        XDeleteProperty(display, window, XInternAtom(display, "_NET_WM_STATE", False));
    }
    // The window manager puts an unfullscreened window back where it was
    // before, which for a game started full-screen is the whole monitor.
    placeWindow(rect);
    if (askManager) {
        const std::string line = "A window on monitor " + target.name + ", " + describe(rect);
        logMessage(line.c_str());
    }
}

ScreenRect WindowPlacement::windowRect(const ScreenRect& on) {
    return planWindow(false, wantedWidth, wantedHeight, on, freeAreaOn(display, on), frame());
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
    placingUntil = std::chrono::steady_clock::now() + StateAnswerTimeout;
    placingAsks = 0;
}

void WindowPlacement::followConfigure() {
    // A few asks at most, for a short while: after that a move is the
    // player's, dragging the window.
    const int MostAsks = 3;
    if (isFullscreen || placingAsks >= MostAsks || std::chrono::steady_clock::now() > placingUntil) {
        return;
    }
    const ScreenRect now = frameRect();
    if (now.empty() || (now.x == placed.x && now.y == placed.y)) {
        return;
    }
    // A size the window manager gave regardless of the hints (weston's
    // maximize button) is its own: asking for the old one would undo it.
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes) || attributes.width != placed.width ||
        attributes.height != placed.height) {
        return;
    }
    ++placingAsks;
    moveResize(placed);
}

// The window with the frame the window manager put around it now.
ScreenRect WindowPlacement::frameRect() {
    XWindowAttributes attributes;
    Window child = None;
    int x = 0;
    int y = 0;
    if (!XGetWindowAttributes(display, window, &attributes) ||
        !XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child)) {
        return {};
    }
    const FrameExtents e = frameNow();
    return {x - e.left, y - e.top, attributes.width + e.left + e.right, attributes.height + e.top + e.bottom};
}

FrameExtents WindowPlacement::frameNow() {
    const std::vector<long> e = readCardinals(display, window, "_NET_FRAME_EXTENTS", 4);
    if (e.empty()) {
        return {};
    }
    return {static_cast<int>(e[0]), static_cast<int>(e[1]), static_cast<int>(e[2]), static_cast<int>(e[3])};
}

Monitor WindowPlacement::monitorUnderWindow() {
    const std::vector<Monitor> monitors = queryMonitors(display);
    const ScreenRect now = frameRect();
    for (const Monitor& m : monitors) {
        if (!m.rect.empty() && m.rect.contains(now.x + now.width / 2, now.y + now.height / 2)) {
            return m;
        }
    }
    const int same = findMonitor(monitors, monitor);
    return same >= 0 ? monitors[static_cast<std::size_t>(same)] : gameMonitorOf(display, monitors);
}

void WindowPlacement::moveResize(const ScreenRect& rect) {
    XMoveResizeWindow(display, window, rect.x, rect.y, static_cast<unsigned>(rect.width),
                      static_cast<unsigned>(rect.height));
    XFlush(display);
}
