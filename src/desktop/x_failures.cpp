#include "desktop/x_failures.h"

#include <X11/Xlib.h>

#include <atomic>
#include <cstdlib>
#include <string>
#include <utility>

#include "common/log.h"
#include "desktop/display_probe.h"

namespace {

// The handlers run inside whichever Xlib call met the failure, on the main
// thread, the only one that talks to X.
std::atomic<Display*> ownDisplay{nullptr};
std::atomic<unsigned long> watchedWindow{0};
std::atomic<bool> windowFailed{false};
std::function<void()> releaseBeforeExit;

// The trap in force on the game's connection, and what it caught.
std::atomic<bool> trapActive{false};
std::atomic<bool> trapCaught{false};

bool isAboutMissingWindow(const XErrorEvent& event) {
    return watchedWindow != 0 && event.resourceid == watchedWindow &&
           (event.error_code == BadWindow || event.error_code == BadDrawable);
}

int onXError(Display* display, XErrorEvent* event) {
    if (display == ownDisplay && trapActive) {
        trapCaught = true;
        return 0;
    }
    if (isAboutMissingWindow(*event)) {
        windowFailed = true;
        return 0;
    }
    // The engine's requests on the window's child, cursor pixmaps, GCs and
    // GLX drawables fail one after another once the window is gone.
    if (display != ownDisplay && windowFailed) {
        return 0;
    }
    const std::string line = "X error " + std::to_string(event->error_code) + " on request " +
                             std::to_string(event->request_code) + "." + std::to_string(event->minor_code);
    logMessage(line.c_str());
    return 0;
}

// The X server closes a connection of a client it was told to kill
// (XKillClient, `xdotool windowkill`) and goes on serving others; a server
// that ended answers nobody.
const char* lossLine(Display* display) {
    const bool serverAnswers = displayAnswers(DisplayString(display));
    if (watchedWindow == 0) {
        return serverAnswers ? "ERROR: cannot open the game window (the X server closed the game's connection)"
                             : "ERROR: cannot open the game window (the X display has gone away)";
    }
    return serverAnswers ? "The X server closed the game's connection; the game ends"
                         : "The X display has gone away; the game ends";
}

// Runs inside whichever Xlib call found the connection dead, on the main
// thread.
int onDisplayLost(Display* display) {
    logMessage(lossLine(display));
    endAtOnce(watchedWindow == 0 ? ExitStatusCannotOpen : ExitStatusDisplayLost);
}

}  // namespace

void watchXFailures(_XDisplay* ownConnection) {
    ownDisplay = ownConnection;
    XSetErrorHandler(onXError);
    XSetIOErrorHandler(onDisplayLost);
}

void watchGameWindow(unsigned long gameWindow) { watchedWindow = gameWindow; }

void noteGameWindowGone() { windowFailed = true; }

bool gameWindowFailed() { return windowFailed; }

ReleaseOnDisplayLoss::ReleaseOnDisplayLoss(std::function<void()> release)
    : replaced(std::exchange(releaseBeforeExit, std::move(release))) {}

ReleaseOnDisplayLoss::~ReleaseOnDisplayLoss() { releaseBeforeExit = std::move(replaced); }

// _Exit rather than exit: handlers registered with atexit (the GL library's
// among them) would talk to a dead display again, and the engine's state may
// not bear cleaning up.
void endAtOnce(int status) {
    if (releaseBeforeExit) {
        releaseBeforeExit();
    }
    std::_Exit(status);
}

XRequestTrap::XRequestTrap(_XDisplay* connection) : display(connection) {
    // Errors of requests made before belong to whoever made them.
    XSync(display, False);
    outerCaught = trapCaught.exchange(false);
    outerActive = trapActive.exchange(true);
}

XRequestTrap::~XRequestTrap() {
    XSync(display, False);
    trapCaught = outerCaught;
    trapActive = outerActive;
}

bool XRequestTrap::failed() {
    XSync(display, False);
    return trapCaught;
}
