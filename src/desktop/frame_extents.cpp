#include "desktop/frame_extents.h"

#include <X11/Xlib.h>
#include <poll.h>

#include <chrono>
#include <vector>

#include "desktop/x_failures.h"
#include "desktop/screen_rect.h"
#include "desktop/property_reads.h"
#include "desktop/window_manager_requests.h"
#include "desktop/window_properties.h"

namespace {

// Window managers answer at once; one that does not know the request never
// will, and the game's start waits no longer than this for it.
const auto AnswerTimeout = std::chrono::milliseconds(300);

}  // namespace

FrameExtents frameExtentsFrom(const std::vector<long>& values) {
    if (values.size() != 4) {
        return {};
    }
    for (const long side : values) {
        if (!plausibleSize(side)) {
            return {};
        }
    }
    return {static_cast<int>(values[0]), static_cast<int>(values[1]), static_cast<int>(values[2]),
            static_cast<int>(values[3])};
}

FrameExtents readFrameExtents(Display* display, unsigned long window) {
    return frameExtentsFrom(readCardinals(display, window, "_NET_FRAME_EXTENTS", 4));
}

// The probe is another client's to see (a window manager takes it on) and to
// destroy: every request on it is trapped, and a probe that failed says
// nothing of the frame.
FrameExtents expectedFrame(Display* display) {
    FrameExtents frame;
    if (!windowManagerRuns(display)) {
        return frame;
    }
    const Atom property = XInternAtom(display, "_NET_FRAME_EXTENTS", False);
    XRequestTrap trap(display);
    XSetWindowAttributes attributes{};
    attributes.event_mask = PropertyChangeMask;
    const Window probe = XCreateWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, InputOnly,
                                       CopyFromParent, CWEventMask, &attributes);
    if (trap.failed()) {
        return frame;
    }
    // The frame of a window like the game's: openbox leaves the resize
    // handle off a window that cannot be resized.
    setPlaceAndFixedSize(display, probe, {0, 0, 1, 1});
    setNoMaximize(display, probe);
    requestFrameExtents(display, probe);
    XFlush(display);
    const auto deadline = std::chrono::steady_clock::now() + AnswerTimeout;
    bool answered = false;
    while (!answered && std::chrono::steady_clock::now() < deadline) {
        XEvent event;
        if (XCheckTypedWindowEvent(display, probe, PropertyNotify, &event)) {
            answered =
                event.xproperty.atom == property && !readCardinals(display, probe, "_NET_FRAME_EXTENTS", 4).empty();
            if (answered) {
                frame = readFrameExtents(display, probe);
            }
            continue;
        }
        pollfd connection{ConnectionNumber(display), POLLIN, 0};
        poll(&connection, 1, 10);
    }
    XDestroyWindow(display, probe);
    return trap.failed() ? FrameExtents{} : frame;
}
