#include "app/desktop_window.h"

#include <X11/Xlib.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <thread>

#include "app/game_title.h"
#include "app/retry.h"
#include "app/window_icon.h"
#include "app/x_failures.h"
#include "app/x_window_properties.h"
#include "common/log.h"

using namespace irr;

namespace {

// A caption the window carries only while it is being looked for.
std::wstring searchCaption(const void* device) {
    return std::wstring(GameTitleWide) + L" " + std::to_wstring(getpid()) + L" " +
           std::to_wstring(reinterpret_cast<std::uintptr_t>(device));
}

std::string narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

// How long the game waits for the X server and the window manager at start-up.
const auto SetupTimeout = std::chrono::seconds(2);

}  // namespace

DesktopWindow::DesktopWindow(IrrlichtDevice* device, bool fullscreenAsked) {
    if (!device || device->getVideoDriver()->getDriverType() == video::EDT_NULL) {
        return;
    }
    display = retryWhileNull([] { return XOpenDisplay(nullptr); });
    if (!display) {
        return;
    }
    watchXFailures(display);
    window = findGameWindow(device);
    watchGameWindow(window);
    if (!window) {
        logMessage("The game window was not found on the X display: it goes without class, icon and close protocol");
        return;
    }
    // Before anything else: a DestroyNotify from now on is seen, and so is
    // every change of whether the window can be seen at all.
    XSelectInput(display, window, StructureNotifyMask | VisibilityChangeMask);
    monitorRate = monitorRefreshRate(display, window);
    setWindowIdentity(display, window, loadNetWmIcon(*device->getVideoDriver()));
    setDeleteWindowProtocol(display, window);
    // An override-redirect window means the engine switched the video mode
    // itself and owns the whole screen; otherwise it fell back to a plain
    // window, which a window manager frames and places like any other.
    if (fullscreenAsked && !isOverrideRedirect(display, window)) {
        requestFullscreen(display, window);
        XSync(display, False);
        waitForScreenSize(device);
    }
    XSync(display, False);
}

DesktopWindow::~DesktopWindow() {
    releaseOnDisplayLoss(nullptr);
    if (display) {
        XCloseDisplay(display);
    }
}

// The engine keeps its X window to itself on the software renderer (it tells
// only on OpenGL). Window properties live in the X server, though: the
// window gets a caption no other window has, this connection finds it,
// walking through the frames window managers put around their clients, and
// the real caption goes back. The engine's requests reach the server only
// when its connection is flushed, which its run() does, and the two
// connections are served in no fixed order: hence the retries.
unsigned long DesktopWindow::findGameWindow(IrrlichtDevice* device) const {
    const unsigned long exposed = device->getVideoDriver()->getExposedVideoData().OpenGLLinux.X11Window;
    if (device->getVideoDriver()->getDriverType() == video::EDT_OPENGL && exposed) {
        return exposed;
    }
    const std::wstring marker = searchCaption(device);
    device->setWindowCaption(marker.c_str());
    unsigned long found = 0;
    const auto deadline = std::chrono::steady_clock::now() + SetupTimeout;
    while (!found && std::chrono::steady_clock::now() < deadline) {
        device->run();
        found = findWindowNamed(display, narrow(marker));
        if (!found) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    device->setWindowCaption(GameTitleWide);
    return found;
}

// The camera and the controls take their shape from the engine's window
// size when they are made, right after this: the engine must have seen the
// window manager's resize to full-screen by then. With no window manager
// the window keeps the size it was made with.
void DesktopWindow::waitForScreenSize(IrrlichtDevice* device) const {
    if (!windowManagerRuns(display)) {
        return;
    }
    const int screen = DefaultScreen(display);
    const core::dimension2du full(DisplayWidth(display, screen), DisplayHeight(display, screen));
    const auto deadline = std::chrono::steady_clock::now() + SetupTimeout;
    while (device->getVideoDriver()->getScreenSize() != full && std::chrono::steady_clock::now() < deadline) {
        device->run();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

bool DesktopWindow::destroyedFromOutside() {
    if (!destroyed && (gameWindowFailed() || readEvents())) {
        destroyed = true;
        logMessage("The game window was destroyed by another program; the game ends");
    }
    return destroyed;
}

bool DesktopWindow::readEvents() {
    if (!window) {
        return false;
    }
    bool gone = false;
    while (XPending(display) > 0) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.xany.window != window) {
            continue;
        }
        switch (event.type) {
        case DestroyNotify:
            gone = true;
            break;
        case UnmapNotify:
            mapped = false;
            break;
        case MapNotify:
            mapped = true;
            break;
        case VisibilityNotify:
            obscured = event.xvisibility.state == VisibilityFullyObscured;
            break;
        default:
            break;
        }
    }
    return gone;
}

void DesktopWindow::waitForEvent(int timeoutMs) const {
    if (!window || XPending(display) > 0) {
        return;
    }
    pollfd connection{ConnectionNumber(display), POLLIN, 0};
    poll(&connection, 1, timeoutMs);
}
