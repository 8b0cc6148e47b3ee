#include "desktop/x_failures.h"

#include <X11/Xlib.h>

#include <atomic>
#include <cstdlib>
#include <string>

#include "common/log.h"

namespace {

std::atomic<Display*> ownDisplay{nullptr};
std::atomic<unsigned long> watchedWindow{0};
std::atomic<bool> windowFailed{false};
std::function<void()> releaseBeforeExit;

bool isAboutMissingWindow(const XErrorEvent& event) {
    return watchedWindow != 0 && event.resourceid == watchedWindow &&
           (event.error_code == BadWindow || event.error_code == BadDrawable);
}

int onXError(Display* display, XErrorEvent* event) {
    if (display == ownDisplay) {
        return 0;
    }
    if (isAboutMissingWindow(*event)) {
        windowFailed = true;
        return 0;
    }
    const std::string line = "X error " + std::to_string(event->error_code) + " on request " +
                             std::to_string(event->request_code) + "." + std::to_string(event->minor_code);
    logMessage(line.c_str());
    return 0;
}

// Runs inside whichever Xlib call found the connection dead, on the main
// thread. _Exit rather than exit: handlers registered with atexit (the GL
// library's among them) would talk to the dead display again.
int onDisplayLost(Display*) {
    logMessage("The X display has gone away; the game ends");
    if (releaseBeforeExit) {
        releaseBeforeExit();
    }
    std::_Exit(ExitStatusDisplayLost);
}

}  // namespace

void watchXFailures(_XDisplay* ownConnection) {
    ownDisplay = ownConnection;
    XSetErrorHandler(onXError);
    XSetIOErrorHandler(onDisplayLost);
}

void watchGameWindow(unsigned long gameWindow) { watchedWindow = gameWindow; }

bool gameWindowFailed() { return windowFailed; }

void releaseOnDisplayLoss(std::function<void()> release) { releaseBeforeExit = std::move(release); }
