/*
 * Tells whether the default X display is XWayland by looking for a RandR output whose name starts
 * with XWAYLAND, and from that picks the engine's full-screen flag; the check opens and closes a
 * display connection of its own.
 */
#include "app/engine_fullscreen.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include <cstring>


namespace {

bool hasXWaylandOutput(Display* display) {
    int eventBase = 0;
    int errorBase = 0;
    // Without the RandR extension there are no output names to read, so the display counts as not
    // XWayland.
    if (!XRRQueryExtension(display, &eventBase, &errorBase)) {
        return false;
    }
    XRRScreenResources* resources = XRRGetScreenResourcesCurrent(display, DefaultRootWindow(display));
    if (!resources) {
        return false;
    }
    bool found = false;
    for (int i = 0; i < resources->noutput && !found; ++i) {
        XRROutputInfo* output = XRRGetOutputInfo(display, resources, resources->outputs[i]);
        if (output) {
            // Only the first eight characters are compared, so XWAYLAND0, XWAYLAND1 and so on all
            // match.
            found = std::strncmp(output->name, "XWAYLAND", 8) == 0;
            XRRFreeOutputInfo(output);
        }
    }
    XRRFreeScreenResources(resources);
    return found;
}

}  // namespace

bool displayIsXWayland() {
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        return false;
    }
    const bool xwayland = hasXWaylandOutput(display);
    XCloseDisplay(display);
    return xwayland;
}

bool engineFullscreen(bool fullscreenAsked) { return fullscreenAsked && !displayIsXWayland(); }
