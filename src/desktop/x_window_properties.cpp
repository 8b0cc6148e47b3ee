#include "desktop/x_window_properties.h"

#include "common/game_title.h"
#include "desktop/monitors.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstring>

namespace {

const char* const ClassInstance = "quarrystone";
const char* const ClassName = GameTitle;

void setCardinals(Display* display, Window window, const char* property, const unsigned long* values,
                  int count) {
    XChangeProperty(display, window, XInternAtom(display, property, False), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(values), count);
}

void setClientMachine(Display* display, Window window) {
    char host[HOST_NAME_MAX + 1] = {};
    if (gethostname(host, sizeof host - 1) != 0) {
        return;
    }
    char* hostList[] = {host};
    XTextProperty text;
    if (XStringListToTextProperty(hostList, 1, &text)) {
        XSetWMClientMachine(display, window, &text);
        XFree(text.value);
    }
}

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

void setWindowIdentity(Display* display, Window window, const std::vector<unsigned long>& icon) {
    XClassHint classHint;
    classHint.res_name = const_cast<char*>(ClassInstance);
    classHint.res_class = const_cast<char*>(ClassName);
    XSetClassHint(display, window, &classHint);

    XChangeProperty(display, window, XInternAtom(display, "_NET_WM_NAME", False),
                    XInternAtom(display, "UTF8_STRING", False), 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(GameTitle), static_cast<int>(std::strlen(GameTitle)));
    if (!icon.empty()) {
        setCardinals(display, window, "_NET_WM_ICON", icon.data(), static_cast<int>(icon.size()));
    }
    const unsigned long pid = static_cast<unsigned long>(getpid());
    setCardinals(display, window, "_NET_WM_PID", &pid, 1);
    setClientMachine(display, window);
}

void setDeleteWindowProtocol(Display* display, Window window) {
    // The engine interns this atom with only-if-exists, and gets None when
    // no window manager ran before the game; here it is made if need be.
    Atom deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
    XSetWMProtocols(display, window, &deleteWindow, 1);
}

void setPlaceAndFixedSize(Display* display, Window window, const ScreenRect& rect) {
    XSizeHints* hints = XAllocSizeHints();
    if (!hints) {
        return;
    }
    hints->flags = USPosition | PPosition | USSize | PSize | PMinSize | PMaxSize;
    hints->x = rect.x;
    hints->y = rect.y;
    hints->width = hints->min_width = hints->max_width = rect.width;
    hints->height = hints->min_height = hints->max_height = rect.height;
    XSetWMNormalHints(display, window, hints);
    XFree(hints);
}

void setFullscreenState(Display* display, Window window) {
    const Atom fullscreen = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False);
    XChangeProperty(display, window, XInternAtom(display, "_NET_WM_STATE", False), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&fullscreen), 1);
}

bool hasFullscreenState(Display* display, Window window) {
    const Atom fullscreen = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    bool listed = false;
    if (XGetWindowProperty(display, window, XInternAtom(display, "_NET_WM_STATE", False), 0, 32, False, XA_ATOM,
                           &type, &format, &count, &after, &data) == Success &&
        data && format == 32) {
        const Atom* states = reinterpret_cast<const Atom*>(data);
        listed = std::find(states, states + count, fullscreen) != states + count;
    }
    if (data) {
        XFree(data);
    }
    return listed;
}

void requestFullscreen(Display* display, Window window) {
    const long fullscreen = static_cast<long>(XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False));
    // Add the state; the request comes from an application.
    askWindowManager(display, window, "_NET_WM_STATE", {1, fullscreen, 0, 1, 0});
}

void requestFullscreenMonitor(Display* display, Window window, int head) {
    // Top, bottom, left and right edge on one head; from an application.
    askWindowManager(display, window, "_NET_WM_FULLSCREEN_MONITORS", {head, head, head, head, 1});
}

void requestFrameExtents(Display* display, Window window) {
    askWindowManager(display, window, "_NET_REQUEST_FRAME_EXTENTS", {0, 0, 0, 0, 0});
}

std::vector<long> readCardinals(Display* display, Window window, const char* property, int count) {
    std::vector<long> values;
    const Atom atom = XInternAtom(display, property, True);
    Atom type = None;
    int format = 0;
    unsigned long got = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    if (atom != None &&
        XGetWindowProperty(display, window, atom, 0, count, False, XA_CARDINAL, &type, &format, &got, &after,
                           &data) == Success &&
        data && format == 32 && got == static_cast<unsigned long>(count)) {
        // Xlib hands 32-bit items over as longs.
        const long* items = reinterpret_cast<const long*>(data);
        values.assign(items, items + count);
    }
    if (data) {
        XFree(data);
    }
    return values;
}

bool windowManagerRuns(Display* display) {
    const std::string selection = "WM_S" + std::to_string(DefaultScreen(display));
    return XGetSelectionOwner(display, XInternAtom(display, selection.c_str(), False)) != None;
}
