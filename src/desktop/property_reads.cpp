#include "desktop/property_reads.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <string>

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

bool windowManagerRuns(Display* display) {
    const std::string selection = "WM_S" + std::to_string(DefaultScreen(display));
    return XGetSelectionOwner(display, XInternAtom(display, selection.c_str(), False)) != None;
}
