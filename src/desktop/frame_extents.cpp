#include "desktop/frame_extents.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>

#include <chrono>

#include "desktop/x_window_properties.h"

namespace {

// Window managers answer at once; one that does not know the request never
// will, and the game's start waits no longer than this for it.
const auto AnswerTimeout = std::chrono::milliseconds(300);

bool readExtents(Display* display, Window window, Atom property, FrameExtents& frame) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    const bool found = XGetWindowProperty(display, window, property, 0, 4, False, XA_CARDINAL, &type, &format,
                                          &count, &after, &data) == Success &&
                       data && format == 32 && count == 4;
    if (found) {
        const long* values = reinterpret_cast<const long*>(data);
        frame = {static_cast<int>(values[0]), static_cast<int>(values[1]), static_cast<int>(values[2]),
                 static_cast<int>(values[3])};
    }
    if (data) {
        XFree(data);
    }
    return found;
}

}  // namespace

FrameExtents expectedFrame(Display* display) {
    FrameExtents frame;
    if (!windowManagerRuns(display)) {
        return frame;
    }
    const Atom property = XInternAtom(display, "_NET_FRAME_EXTENTS", False);
    XSetWindowAttributes attributes{};
    attributes.event_mask = PropertyChangeMask;
    const Window probe = XCreateWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, InputOnly,
                                       CopyFromParent, CWEventMask, &attributes);
    requestFrameExtents(display, probe);
    XFlush(display);
    const auto deadline = std::chrono::steady_clock::now() + AnswerTimeout;
    bool answered = false;
    while (!answered && std::chrono::steady_clock::now() < deadline) {
        XEvent event;
        if (XCheckTypedWindowEvent(display, probe, PropertyNotify, &event)) {
            answered = event.xproperty.atom == property && readExtents(display, probe, property, frame);
            continue;
        }
        pollfd connection{ConnectionNumber(display), POLLIN, 0};
        poll(&connection, 1, 10);
    }
    XDestroyWindow(display, probe);
    return frame;
}
