#include "desktop/free_area.h"

#include <X11/Xlib.h>

#include <algorithm>
#include <set>

#include "desktop/x_failures.h"
#include "desktop/property_reads.h"

namespace {

bool overlaps(int start, int end, int from, int length) {
    return start < static_cast<long long>(from) + length && end >= from;
}

ScreenRect fromCardinals(const std::vector<long>& values, std::size_t at) {
    return screenRectFrom(values[at], values[at + 1], values[at + 2], values[at + 3]);
}

long area(const ScreenRect& r) { return r.empty() ? 0 : static_cast<long>(r.width) * r.height; }

// mutter's per-monitor work areas, one rectangle per monitor: the one that
// covers most of `monitor`, or an empty one.
ScreenRect gtkWorkArea(Display* display, const ScreenRect& monitor) {
    const std::vector<long> values = readCardinalList(display, DefaultRootWindow(display), "_GTK_WORKAREAS_D0");
    ScreenRect best;
    for (std::size_t at = 0; at + 4 <= values.size(); at += 4) {
        const ScreenRect inside = intersect(monitor, fromCardinals(values, at));
        if (area(inside) > area(best)) {
            best = inside;
        }
    }
    return best;
}

// The windows that may carry a strut: those the window manager lists, and
// the root's children for docks it leaves unmanaged.
std::set<Window> strutCandidates(Display* display) {
    const Window root = DefaultRootWindow(display);
    std::set<Window> windows;
    for (long id : readWindowList(display, root, "_NET_CLIENT_LIST")) {
        windows.insert(static_cast<Window>(id));
    }
    Window rootReturn = None;
    Window parent = None;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display, root, &rootReturn, &parent, &children, &count) && children) {
        windows.insert(children, children + count);
        XFree(children);
    }
    return windows;
}

std::vector<Strut> readStruts(Display* display, int screenWidth, int screenHeight) {
    // A dock may go away while the game reads it: that is no error of the
    // game's, and what was read of it is empty.
    XRequestTrap trap(display);
    std::vector<Strut> struts;
    for (Window window : strutCandidates(display)) {
        std::vector<long> v = readCardinals(display, window, "_NET_WM_STRUT_PARTIAL", 12);
        if (v.empty()) {
            v = readCardinals(display, window, "_NET_WM_STRUT", 4);
        }
        if (const std::optional<Strut> strut = strutFrom(v, screenWidth, screenHeight)) {
            struts.push_back(*strut);
        }
    }
    return struts;
}

ScreenRect screenWorkArea(Display* display, const ScreenRect& monitor) {
    // The first desktop's area: the game opens before any other is chosen.
    const std::vector<long> values = readCardinals(display, DefaultRootWindow(display), "_NET_WORKAREA", 4);
    return values.empty() ? ScreenRect{} : intersect(monitor, fromCardinals(values, 0));
}

}  // namespace

std::optional<Strut> strutFrom(const std::vector<long>& values, int screenWidth, int screenHeight) {
    std::vector<long> v = values;
    if (v.size() == 4) {
        // The older form reserves the whole length of each edge.
        v.insert(v.end(), {0, screenHeight - 1, 0, screenHeight - 1, 0, screenWidth - 1, 0, screenWidth - 1});
    }
    if (v.size() != 12) {
        return std::nullopt;
    }
    const long widths[] = {screenWidth, screenWidth, screenHeight, screenHeight};
    for (std::size_t i = 0; i < 4; ++i) {
        if (v[i] < 0 || v[i] > widths[i]) {
            return std::nullopt;
        }
    }
    for (std::size_t i = 4; i < 12; ++i) {
        if (!plausibleSize(v[i])) {
            return std::nullopt;
        }
    }
    Strut s;
    int* fields[] = {&s.left,        &s.right,     &s.top,       &s.bottom,  &s.leftStartY,   &s.leftEndY,
                     &s.rightStartY, &s.rightEndY, &s.topStartX, &s.topEndX, &s.bottomStartX, &s.bottomEndX};
    for (std::size_t i = 0; i < 12; ++i) {
        *fields[i] = static_cast<int>(v[i]);
    }
    return s;
}

ScreenRect areaLeftByStruts(const ScreenRect& monitor, const std::vector<Strut>& struts, int screenWidth,
                            int screenHeight) {
    // In 64 bits: a strut read before its judge (a test's, say) may still
    // hold anything, and a monitor's far edge need not fit an int.
    long long left = monitor.x;
    long long top = monitor.y;
    long long right = monitor.right();
    long long bottom = monitor.bottom();
    for (const Strut& s : struts) {
        if (s.left > 0 && overlaps(s.leftStartY, s.leftEndY, monitor.y, monitor.height)) {
            left = std::max<long long>(left, s.left);
        }
        if (s.right > 0 && overlaps(s.rightStartY, s.rightEndY, monitor.y, monitor.height)) {
            right = std::min<long long>(right, static_cast<long long>(screenWidth) - s.right);
        }
        if (s.top > 0 && overlaps(s.topStartX, s.topEndX, monitor.x, monitor.width)) {
            top = std::max<long long>(top, s.top);
        }
        if (s.bottom > 0 && overlaps(s.bottomStartX, s.bottomEndX, monitor.x, monitor.width)) {
            bottom = std::min<long long>(bottom, static_cast<long long>(screenHeight) - s.bottom);
        }
    }
    if (right <= left || bottom <= top) {
        return {};
    }
    // Inside the monitor now, so every side fits an int.
    return intersect(monitor, {static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
                               static_cast<int>(bottom - top)});
}

ScreenRect freeAreaOn(Display* display, const ScreenRect& monitor) {
    ScreenRect free = gtkWorkArea(display, monitor);
    if (free.empty()) {
        const int screen = DefaultScreen(display);
        const int width = DisplayWidth(display, screen);
        const int height = DisplayHeight(display, screen);
        const std::vector<Strut> struts = readStruts(display, width, height);
        free = struts.empty() ? screenWorkArea(display, monitor) : areaLeftByStruts(monitor, struts, width, height);
    }
    return free.empty() ? monitor : free;
}
