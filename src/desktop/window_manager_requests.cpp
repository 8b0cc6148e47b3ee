#include "desktop/window_manager_requests.h"

#include <X11/Xlib.h>

#include <array>

namespace {

// An EWMH request about `window`, sent to the root window where the window
// manager listens.
void askWindowManager(Display* display, Window window, const char* message, const std::array<long, 5>& data) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, message, False);
    event.xclient.format = 32;
    for (std::size_t i = 0; i < data.size(); ++i) {
        event.xclient.data.l[i] = data[i];
    }
    XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask,
               &event);
}

}  // namespace

void requestFullscreen(Display* display, Window window, bool on) {
    const long fullscreen = static_cast<long>(XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False));
    // Add (1) or remove (0) the state; the request comes from an application.
    askWindowManager(display, window, "_NET_WM_STATE", {on ? 1 : 0, fullscreen, 0, 1, 0});
}

void requestFullscreenMonitor(Display* display, Window window, int head) {
    // Top, bottom, left and right edge on one head; from an application.
    askWindowManager(display, window, "_NET_WM_FULLSCREEN_MONITORS", {head, head, head, head, 1});
}

void requestFrameExtents(Display* display, Window window) {
    askWindowManager(display, window, "_NET_REQUEST_FRAME_EXTENTS", {0, 0, 0, 0, 0});
}
