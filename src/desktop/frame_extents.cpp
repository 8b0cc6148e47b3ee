#include "desktop/frame_extents.h"

#include <X11/Xlib.h>
#include <poll.h>

#include <chrono>
#include <vector>

#include "desktop/x_failures.h"
#include "desktop/monitors.h"
#include "desktop/property_reads.h"
#include "desktop/window_manager_requests.h"
#include "desktop/window_properties.h"

namespace {

// Window managers answer at once; one that does not know the request never
// will, and the game's start waits no longer than this for it.
const auto AnswerTimeout = std::chrono::milliseconds(300);

}  // namespace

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
            const std::vector<long> extents = readCardinals(display, probe, "_NET_FRAME_EXTENTS", 4);
            answered = event.xproperty.atom == property && !extents.empty();
            if (answered) {
                frame = {static_cast<int>(extents[0]), static_cast<int>(extents[1]), static_cast<int>(extents[2]),
                         static_cast<int>(extents[3])};
            }
            continue;
        }
        pollfd connection{ConnectionNumber(display), POLLIN, 0};
        poll(&connection, 1, 10);
    }
    XDestroyWindow(display, probe);
    return trap.failed() ? FrameExtents{} : frame;
}
