/*
 * Lists the monitors of the default screen and picks the one the game uses. queryMonitors tries
 * RandR 1.5's monitors, then Xinerama's heads, then the whole screen. chooseMonitor and
 * gameMonitorOf pick from that list by primary flag, then pointer, then order. findMonitor finds a
 * remembered monitor again after the desktop changed, and fullscreenHead maps a monitor's
 * rectangle to Xinerama's head number.
 */
#include "desktop/monitors.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xinerama.h>
#include <X11/extensions/Xrandr.h>

#include <string>

namespace {

std::vector<Monitor> randrMonitors(Display* display) {
    std::vector<Monitor> found;
    int eventBase = 0;
    int errorBase = 0;
    int major = 0;
    int minor = 0;
    // The version is packed as major * 100 + minor, so 1.5 is 105, the first with XRRGetMonitors;
    // 1.4 gives 104 and leaves the list empty, so Xinerama is tried.
    if (!XRRQueryExtension(display, &eventBase, &errorBase) || !XRRQueryVersion(display, &major, &minor) ||
        major * 100 + minor < 105) {
        return found;
    }
    int count = 0;
    XRRMonitorInfo* monitors = XRRGetMonitors(display, DefaultRootWindow(display), True, &count);
    for (int i = 0; monitors && i < count; ++i) {
        const ScreenRect rect = screenRectFrom(monitors[i].x, monitors[i].y, monitors[i].width, monitors[i].height);
        // A rectangle that screenRectFrom rejected leaves name null, so that monitor is skipped
        // without looking its atom up; a failed name lookup skips it as well.
        char* name = rect.empty() ? nullptr : XGetAtomName(display, monitors[i].name);
        if (name) {
            found.push_back({rect, monitors[i].primary != 0, name});
            XFree(name);
        }
    }
    if (monitors) {
        XRRFreeMonitors(monitors);
    }
    return found;
}

// Xinerama's heads in its own order; empty without the extension.
std::vector<ScreenRect> xineramaHeads(Display* display) {
    std::vector<ScreenRect> heads;
    int eventBase = 0;
    int errorBase = 0;
    if (!XineramaQueryExtension(display, &eventBase, &errorBase) || !XineramaIsActive(display)) {
        return heads;
    }
    int count = 0;
    XineramaScreenInfo* screens = XineramaQueryScreens(display, &count);
    for (int i = 0; screens && i < count; ++i) {
        heads.push_back({screens[i].x_org, screens[i].y_org, screens[i].width, screens[i].height});
    }
    if (screens) {
        XFree(screens);
    }
    return heads;
}

// Index of the first monitor with a size that `wanted` accepts, or -1.
template <typename Wanted>
int firstWhere(const std::vector<Monitor>& monitors, Wanted wanted) {
    for (std::size_t i = 0; i < monitors.size(); ++i) {
        if (!monitors[i].rect.empty() && wanted(monitors[i])) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

}  // namespace

std::vector<Monitor> queryMonitors(Display* display) {
    if (!display) {
        return {};
    }
    std::vector<Monitor> monitors = randrMonitors(display);
    if (monitors.empty()) {
        for (const ScreenRect& head : xineramaHeads(display)) {
            // Names count from the monitors already pushed, giving "head 0", "head 1" and so on in
            // Xinerama's order.
            monitors.push_back({head, false, "head " + std::to_string(monitors.size())});
        }
    }
    if (monitors.empty()) {
        const int screen = DefaultScreen(display);
        // As a last resort, one monitor covers the default screen's full size; it is not primary.
        monitors.push_back({{0, 0, DisplayWidth(display, screen), DisplayHeight(display, screen)}, false, "screen"});
    }
    return monitors;
}

int chooseMonitor(const std::vector<Monitor>& monitors, int pointerX, int pointerY) {
    // With no primary and the pointer over no monitor, the first monitor with a size wins; a list
    // whose monitors are all empty gives -1.
    int chosen = firstWhere(monitors, [](const Monitor& m) { return m.primary; });
    if (chosen < 0) {
        chosen = monitorAt(monitors, pointerX, pointerY);
    }
    if (chosen < 0) {
        chosen = firstWhere(monitors, [](const Monitor&) { return true; });
    }
    return chosen;
}

ScreenRect gameMonitor(Display* display) { return gameMonitorOf(display, queryMonitors(display)).rect; }

Monitor gameMonitorOf(Display* display, const std::vector<Monitor>& monitors) {
    // Without a display the pointer stays at (-1, -1), which only a monitor reaching into negative
    // coordinates contains.
    int pointerX = -1;
    int pointerY = -1;
    if (display) {
        Window root = None;
        Window child = None;
        int windowX = 0;
        int windowY = 0;
        unsigned int mask = 0;
        XQueryPointer(display, DefaultRootWindow(display), &root, &child, &pointerX, &pointerY, &windowX, &windowY,
                      &mask);
    }
    const int chosen = chooseMonitor(monitors, pointerX, pointerY);
    return chosen < 0 ? Monitor{} : monitors[static_cast<std::size_t>(chosen)];
}

int fullscreenHead(Display* display, const ScreenRect& monitor) {
    const std::vector<ScreenRect> heads = xineramaHeads(display);
    // A head matches only if it equals the rectangle exactly, so a monitor one pixel off from
    // every head gives -1.
    for (std::size_t i = 0; heads.size() > 1 && i < heads.size(); ++i) {
        if (heads[i] == monitor) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int findMonitor(const std::vector<Monitor>& monitors, const Monitor& wanted) {
    for (std::size_t i = 0; i < monitors.size(); ++i) {
        // An unnamed wanted monitor is matched by rectangle, and a named one by name alone, so it
        // is found even after it moved or resized. An empty unnamed one, such as gameMonitorOf's
        // Monitor{}, never matches because empty rectangles are skipped.
        const bool same = wanted.name.empty() ? monitors[i].rect == wanted.rect : monitors[i].name == wanted.name;
        if (same && !monitors[i].rect.empty()) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int monitorAt(const std::vector<Monitor>& monitors, long long x, long long y) {
    return firstWhere(monitors, [&](const Monitor& m) { return m.rect.contains(x, y); });
}
