#include "desktop/property_reads.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <string>

#include "desktop/x_failures.h"

namespace {

// At most `most` 32-bit items of type `type`.
std::vector<long> readItems(Display* display, Window window, const char* property, Atom type, long most) {
    std::vector<long> values;
    const Atom atom = XInternAtom(display, property, True);
    Atom actualType = None;
    int format = 0;
    unsigned long got = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    if (atom != None &&
        XGetWindowProperty(display, window, atom, 0, most, False, type, &actualType, &format, &got, &after, &data) ==
            Success &&
        data && format == 32 && actualType == type) {
        // Xlib hands 32-bit items over as longs.
        const long* items = reinterpret_cast<const long*>(data);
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

bool hasFullscreenState(Display* display, Window window) {
    const std::vector<long> states = readItems(display, window, "_NET_WM_STATE", XA_ATOM, MostItems);
    const long fullscreen = static_cast<long>(XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False));
    return std::find(states.begin(), states.end(), fullscreen) != states.end();
}

// The check window must name itself too: a window manager that ended left
// the root's property behind, and an id may be taken again by anyone.
bool supportingWindowLives(Display* display) {
    const std::vector<long> named = readWindowList(display, DefaultRootWindow(display), "_NET_SUPPORTING_WM_CHECK");
    if (named.size() != 1 || named[0] == 0) {
        return false;
    }
    XRequestTrap trap(display);
    const std::vector<long> own = readWindowList(display, static_cast<Window>(named[0]), "_NET_SUPPORTING_WM_CHECK");
    return !trap.failed() && own.size() == 1 && own[0] == named[0];
}

bool windowManagerRuns(Display* display) {
    const std::string selection = "WM_S" + std::to_string(DefaultScreen(display));
    return XGetSelectionOwner(display, XInternAtom(display, selection.c_str(), False)) != None ||
           supportingWindowLives(display);
}

namespace {

// The root's child that holds the window: the window manager's frame
// window, or the window itself.
ScreenRect topLevel(Display* display, Window window) {
    const Window root = DefaultRootWindow(display);
    for (int depth = 0; depth < 16; ++depth) {
        Window rootReturn = None;
        Window parent = None;
        Window* children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(display, window, &rootReturn, &parent, &children, &count)) {
            return {};
        }
        if (children) {
            XFree(children);
        }
        if (parent == root || parent == None) {
            break;
        }
        window = parent;
    }
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes)) {
        return {};
    }
    return {attributes.x, attributes.y, attributes.width, attributes.height};
}

// A window manager that does not say which frame it put around the window
// (i3) is judged by its frame window, where that holds the window.
FrameExtents frameOfTopLevel(const ScreenRect& client, const ScreenRect& top) {
    if (top.empty() || top == client || !top.contains(client)) {
        return {};
    }
    return {client.x - top.x, static_cast<int>(top.right() - client.right()), client.y - top.y,
            static_cast<int>(top.bottom() - client.bottom())};
}

}  // namespace

WindowOnRoot windowOnRoot(Display* display, unsigned long window) {
    WindowOnRoot where;
    XWindowAttributes attributes;
    Window child = None;
    int x = 0;
    int y = 0;
    if (XGetWindowAttributes(display, window, &attributes) &&
        XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child)) {
        where.client = {x, y, attributes.width, attributes.height};
        where.frame = readFrameExtents(display, window);
        if (where.frame.none()) {
            where.frame = frameOfTopLevel(where.client, topLevel(display, window));
        }
    }
    return where;
}

bool isWithdrawn(Display* display, unsigned long window) {
    const Atom wmState = XInternAtom(display, "WM_STATE", False);
    const std::vector<long> state = readItems(display, window, "WM_STATE", wmState, 1);
    return state.empty() || state[0] == WithdrawnState;
}
