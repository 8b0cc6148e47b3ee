// WindowPlacement: the check of what the window manager did with each
// request. Window managers answer otherwise than asked: IceWM ignores a move
// and resize of a full-screen window, xfwm4 moves full-screen to a monitor
// made primary, weston and i3 put a frame elsewhere than asked. The game
// reads the answer, asks once more another way, and then lays out for what
// it was given, with a line saying so.
#include <X11/Xlib.h>

#include <cstdlib>
#include <thread>

#include "common/log.h"
#include "desktop/window_placement.h"
#include "desktop/property_reads.h"
#include "desktop/window_properties.h"

namespace {

// Window managers answer within a few frames; on a busy machine a little
// more.
const auto AnswerWait = std::chrono::milliseconds(1500);

// A window manager that placed a window elsewhere is asked again at once,
// this many times at most (openbox places a new window itself; KWin puts an
// unfullscreened window back where it was, after the game's move).
const int MostQuickAsks = 3;

bool near(int a, int b) { return std::llabs(static_cast<long long>(a) - b) <= 2; }

bool sameSize(const ScreenRect& a, const ScreenRect& b) { return a.width == b.width && a.height == b.height; }

}  // namespace

// Asked the same again (a desktop change comes as several events), the
// line of the first ask stays.
void WindowPlacement::await(bool wantFullscreen, const ScreenRect& rect, const std::string& doneLine) {
    const bool same =
        awaited.active && !awaited.hold && awaited.fullscreen == wantFullscreen && awaited.rect == rect;
    const std::string line = same && doneLine.empty() ? awaited.doneLine : doneLine;
    awaited = Awaited{};
    awaited.active = true;
    awaited.fullscreen = wantFullscreen;
    awaited.rect = rect;
    awaited.monitor = monitor;
    awaited.asks = 1;
    awaited.deadline = Clock::now() + AnswerWait;
    awaited.doneLine = line;
}

// Nothing was asked, but a window manager may move the window of its own
// accord after a desktop change: the place is judged once it had the time.
void WindowPlacement::hold() {
    const WindowOnRoot where = windowOnRoot(display, window);
    if (where.client.empty() || (awaited.active && !awaited.hold)) {
        return;
    }
    await(isFullscreen, isFullscreen ? monitor.rect : where.placed(), "");
    awaited.hold = true;
    awaited.asks = 0;
}

bool WindowPlacement::answered(const WindowOnRoot& where) const {
    if (awaited.fullscreen) {
        return where.client == awaited.rect;
    }
    const ScreenRect place = where.placed();
    return sameSize(place, awaited.rect) && near(place.x, awaited.rect.x) && near(place.y, awaited.rect.y);
}

void WindowPlacement::checkConfigure(const WindowOnRoot& where) {
    if (awaited.hold) {
        return;
    }
    // A window is judged when the wait is over: openbox puts a window its
    // own toggle restores back where it kept it, and i3 frames a window
    // mapped anew, both after the window was where the game asked.
    if (awaited.fullscreen) {
        if (answered(where)) {
            answerDone(where);
        }
        return;
    }
    if (answered(where)) {
        return;
    }
    // Another size is judged when the wait is over: the window manager may
    // still be on its way (i3 tiles a window that leaves full-screen).
    if (!sameSize(where.client, awaited.rect)) {
        return;
    }
    if (awaited.quickAsks < MostQuickAsks) {
        ++awaited.quickAsks;
        moveResize(awaited.rect);
    }
}

void WindowPlacement::checkAnswer() {
    if (!awaited.active || Clock::now() < awaited.deadline) {
        return;
    }
    const WindowOnRoot where = windowOnRoot(display, window);
    if (answered(where)) {
        answerDone(where);
        return;
    }
    if (where.client.empty()) {
        awaited.active = false;
        return;
    }
    if (awaited.hold) {
        // Moved off its place by nobody the game knows of: put back.
        awaited.hold = false;
        awaited.asks = 1;
        awaited.deadline = Clock::now() + AnswerWait;
        awaited.doneLine = "The window manager moved the game; it is back on monitor " + monitor.name + ", " +
                           describeRect(awaited.rect);
        if (awaited.fullscreen) {
            askFullscreenMonitor(monitor);
            moveResize(awaited.rect);
        } else {
            placeWindow(awaited.rect);
        }
        return;
    }
    if (awaited.asks == 1) {
        askAgain(where);
        return;
    }
    takeWhatWasGiven(where);
}

int WindowPlacement::msUntilCheck() const {
    if (!awaited.active) {
        return -1;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(awaited.deadline - Clock::now());
    return left.count() < 0 ? 0 : static_cast<int>(left.count()) + 1;
}

// Full-screen is asked again as a new window: unmapped, marked full-screen
// and mapped again, which a window manager that ignores a move and resize
// of its full-screen window (IceWM) still honours. So is a window given
// another size (i3 tiles a window that leaves full-screen, and floats one
// mapped with its size fixed). A window put elsewhere is asked again with
// the difference made up, for a window manager that puts the frame off the
// place asked.
void WindowPlacement::askAgain(const WindowOnRoot& where) {
    awaited.asks = 2;
    awaited.deadline = Clock::now() + AnswerWait;
    if (!windowManagerRuns(display)) {
        moveResize(awaited.rect);
        return;
    }
    if (awaited.fullscreen || !sameSize(where.client, awaited.rect)) {
        remap();
        return;
    }
    // An offset of a frame's size is made up; a window put somewhere else
    // altogether (where the window manager kept it) is asked the same again.
    const int MostOffset = 64;
    ScreenRect again = awaited.rect;
    const ScreenRect given = where.placed();
    if (sameSize(given, awaited.rect) && std::llabs(static_cast<long long>(given.x) - again.x) <= MostOffset &&
        std::llabs(static_cast<long long>(given.y) - again.y) <= MostOffset) {
        again.x = static_cast<int>(2LL * again.x - given.x);
        again.y = static_cast<int>(2LL * again.y - given.y);
    }
    moveResize(again);
}

// A window mapped again before the window manager let it go is taken for
// the old one (IceWM then frames it as a plain window): the game waits a
// moment for the window manager to mark it withdrawn.
void WindowPlacement::remap() {
    awaited.remapped = true;
    XWithdrawWindow(display, window, DefaultScreen(display));
    XSync(display, False);
    const auto until = Clock::now() + std::chrono::milliseconds(500);
    while (!isWithdrawn(display, window) && Clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (awaited.fullscreen) {
        setFullscreenState(display, window);
        setPlaceOnly(display, window, awaited.rect);
    } else {
        clearFullscreenState(display, window);
        setPlaceAndFixedSize(display, window, awaited.rect);
    }
    XMoveResizeWindow(display, window, awaited.rect.x, awaited.rect.y, static_cast<unsigned>(awaited.rect.width),
                      static_cast<unsigned>(awaited.rect.height));
    XMapWindow(display, window);
    XFlush(display);
}

void WindowPlacement::takeWhatWasGiven(const WindowOnRoot& where) {
    const std::string asked =
        awaited.fullscreen ? "full-screen on monitor " + awaited.monitor.name + ", " + describeRect(awaited.rect)
                           : "a window, " + describeRect(awaited.rect);
    const std::string given = describeRect(awaited.fullscreen ? where.client : where.placed());
    const std::string line = "Asked the window manager for " + asked + "; it gave " + given;
    logMessage(line.c_str());
    awaited.active = false;
    if (windowManagerRuns(display)) {
        isFullscreen = hasFullscreenState(display, window);
    }
    // A place of the window manager's is taken as the game's own; a size is
    // not (the window's own comes back when the window manager restores it).
    if (!isFullscreen && sameSize(where.client, awaited.rect)) {
        placed = where.placed();
    }
    noteWhereItIs(where);
}

void WindowPlacement::answerDone(const WindowOnRoot& where) {
    if (!awaited.doneLine.empty()) {
        logMessage(awaited.doneLine.c_str());
    }
    awaited.active = false;
    noteWhereItIs(where);
}
