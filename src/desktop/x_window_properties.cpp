/*
 * Writes the X properties that tell a window manager how to treat the game's window, sends EWMH
 * client messages to the root window about a mapped window, and reads window properties back. The
 * setters only queue requests, while the readers make a round trip with XGetWindowProperty and
 * free what Xlib returns. setFullscreenState and setPlaceOnly suit a window before it is mapped;
 * requestFullscreen and requestFullscreenMonitor ask the window manager once it is, and their
 * outcome shows later in _NET_WM_STATE, which hasFullscreenState reads. readItems lies under the
 * three public readers, each of which returns an empty vector on any mismatch.
 */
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

// Format 32: Xlib reads each item from an unsigned long, and count is in items.
void setCardinals(Display* display, Window window, const char* property, const unsigned long* values, int count) {
    XChangeProperty(display, window, XInternAtom(display, property, False), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(values), count);
}

void setClientMachine(Display* display, Window window) {
    // Zeroed and one byte longer than gethostname may fill, so the name stays terminated; on
    // failure no host is set.
    char host[HOST_NAME_MAX + 1] = {};
    if (gethostname(host, sizeof host - 1) != 0) {
        return;
    }
    char* hostList[] = {host};
    XTextProperty text;
    // Xlib allocates text.value; it is freed once WM_CLIENT_MACHINE is written.
    if (XStringListToTextProperty(hostList, 1, &text)) {
        XSetWMClientMachine(display, window, &text);
        XFree(text.value);
    }
}

// An EWMH request about `window`, sent to the root window where the window
// manager listens.
void askWindowManager(Display* display, Window window, const char* message, const std::array<long, 5>& data) {
    // Zeroed so that unused fields and data slots are 0.
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, message, False);
    // Format 32 means the receiver reads the data as the five longs of data.l.
    event.xclient.format = 32;
    for (std::size_t i = 0; i < data.size(); ++i) {
        event.xclient.data.l[i] = data[i];
    }
    // Sent to the root with both substructure masks and no propagation, the form EWMH asks of such
    // messages, so that the window manager, which selects SubstructureRedirect there, receives it.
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
    // An empty icon writes nothing, so any earlier _NET_WM_ICON stays.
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
    // Equal least and most sizes fix the window at rect's size.
    hints->width = hints->min_width = hints->max_width = rect.width;
    hints->height = hints->min_height = hints->max_height = rect.height;
    XSetWMNormalHints(display, window, hints);
    XFree(hints);
}

void setPlaceOnly(Display* display, Window window, const ScreenRect& rect) {
    XSizeHints* hints = XAllocSizeHints();
    if (!hints) {
        return;
    }
    // Only place flags: this replaces WM_NORMAL_HINTS whole, so earlier size limits are dropped.
    hints->flags = USPosition | PPosition;
    hints->x = rect.x;
    hints->y = rect.y;
    XSetWMNormalHints(display, window, hints);
    XFree(hints);
}

void setNoMaximize(Display* display, Window window) {
    // Motif's flags, functions, decorations, input mode, status. "All" in
    // either field turns the others listed into those left out.
    const long UseFunctions = 1;
    const long UseDecorations = 2;
    const long All = 1;
    const long ResizeFunction = 2;
    const long MaximizeFunction = 16;
    const long ResizeHandles = 4;
    const long MaximizeButton = 64;
    // With All set, the bits beside it are taken away: the functions are everything but resize and
    // maximize, the decorations everything but resize handles and the maximize button.
    const unsigned long hints[5] = {UseFunctions | UseDecorations, All | ResizeFunction | MaximizeFunction,
                                    All | ResizeHandles | MaximizeButton, 0, 0};
    const Atom atom = XInternAtom(display, "_MOTIF_WM_HINTS", False);
    XChangeProperty(display, window, atom, atom, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(hints),
                    5);
}

void clearMotifHints(Display* display, Window window) {
    XDeleteProperty(display, window, XInternAtom(display, "_MOTIF_WM_HINTS", False));
}

void setFullscreenState(Display* display, Window window) {
    const Atom fullscreen = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False);
    // Replace mode leaves full-screen as the only listed state.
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
    // The length argument counts 32-bit units, so at most 32 atoms are read; the list is searched
    // only when it is of format 32.
    if (XGetWindowProperty(display, window, XInternAtom(display, "_NET_WM_STATE", False), 0, 32, False, XA_ATOM,
                           &type, &format, &count, &after, &data) == Success &&
        data && format == 32) {
        const Atom* states = reinterpret_cast<const Atom*>(data);
        listed = std::find(states, states + count, fullscreen) != states + count;
    }
    // Freed whenever Xlib handed data over, even when the format check failed.
    if (data) {
        XFree(data);
    }
    return listed;
}

void requestFullscreen(Display* display, Window window, bool on) {
    // The atom goes into one long slot of the message.
    const long fullscreen = static_cast<long>(XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False));
    // Add (1) or remove (0) the state; the request comes from an application.
    askWindowManager(display, window, "_NET_WM_STATE", {on ? 1 : 0, fullscreen, 0, 1, 0});
}

void requestFullscreenMonitor(Display* display, Window window, int head) {
    // Top, bottom, left and right edge on one head; from an application.
    askWindowManager(display, window, "_NET_WM_FULLSCREEN_MONITORS", {head, head, head, head, 1});
}

void requestFrameExtents(Display* display, Window window) {
    // The message carries no data; the answer comes later as a change of the window's property.
    askWindowManager(display, window, "_NET_REQUEST_FRAME_EXTENTS", {0, 0, 0, 0, 0});
}

namespace {

// At most `most` 32-bit items of type `type`.
std::vector<long> readItems(Display* display, Window window, const char* property, Atom type, long most) {
    std::vector<long> values;
    // True asks only for an existing atom: a name never interned can name no property, so None
    // gives an empty result without creating the atom.
    const Atom atom = XInternAtom(display, property, True);
    Atom actualType = None;
    int format = 0;
    unsigned long got = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    // The length counts 32-bit units, so `most` caps the items; another type or format gives
    // nothing.
    if (atom != None &&
        XGetWindowProperty(display, window, atom, 0, most, False, type, &actualType, &format, &got, &after, &data) ==
            Success &&
        data && format == 32 && actualType == type) {
        // Xlib hands 32-bit items over as longs.
        const long* items = reinterpret_cast<const long*>(data);
        // got is the number of items returned, at most `most`.
        values.assign(items, items + got);
    }
    if (data) {
        XFree(data);
    }
    return values;
}

// More than any desktop lists (windows, work areas).
const long MostItems = 65536;

}  // namespace

std::vector<long> readCardinals(Display* display, Window window, const char* property, int count) {
    std::vector<long> values = readItems(display, window, property, XA_CARDINAL, count);
    // Only an exact count passes: asking for 4 from a property holding 2 gives empty, and more
    // than count cannot come back, as readItems stops there.
    if (values.size() != static_cast<std::size_t>(count)) {
        values.clear();
    }
    return values;
}

std::vector<long> readCardinalList(Display* display, Window window, const char* property) {
    return readItems(display, window, property, XA_CARDINAL, MostItems);
}

std::vector<long> readWindowList(Display* display, Window window, const char* property) {
    return readItems(display, window, property, XA_WINDOW, MostItems);
}

bool windowManagerRuns(Display* display) {
    // For screen 0 this is WM_S0, the ICCCM manager selection a window manager owns while it runs.
    const std::string selection = "WM_S" + std::to_string(DefaultScreen(display));
    // With False the atom is made if need be; no owner means no window manager holds the
    // selection.
    return XGetSelectionOwner(display, XInternAtom(display, selection.c_str(), False)) != None;
}
