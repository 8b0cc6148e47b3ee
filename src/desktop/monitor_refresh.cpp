#include "desktop/monitor_refresh.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

namespace {

double modeRate(const XRRModeInfo& mode) {
    double lines = mode.vTotal;
    if (mode.modeFlags & RR_DoubleScan) {
        lines *= 2.0;
    }
    if (mode.modeFlags & RR_Interlace) {
        lines /= 2.0;
    }
    if (mode.dotClock == 0 || mode.hTotal == 0 || lines <= 0.0) {
        return 0.0;
    }
    return static_cast<double>(mode.dotClock) / (mode.hTotal * lines);
}

double rateOfMode(const XRRScreenResources& resources, RRMode id) {
    for (int i = 0; i < resources.nmode; ++i) {
        if (resources.modes[i].id == id) {
            return modeRate(resources.modes[i]);
        }
    }
    return 0.0;
}

bool showsPoint(const XRRCrtcInfo& crtc, int x, int y) {
    return crtc.mode != None && x >= crtc.x && y >= crtc.y && x < crtc.x + static_cast<int>(crtc.width) &&
           y < crtc.y + static_cast<int>(crtc.height);
}

double rateAt(Display* display, int x, int y) {
    int eventBase = 0;
    int errorBase = 0;
    if (!XRRQueryExtension(display, &eventBase, &errorBase)) {
        return 0.0;
    }
    XRRScreenResources* resources = XRRGetScreenResourcesCurrent(display, DefaultRootWindow(display));
    if (!resources) {
        return 0.0;
    }
    double rate = 0.0;
    for (int i = 0; i < resources->ncrtc && rate <= 0.0; ++i) {
        XRRCrtcInfo* crtc = XRRGetCrtcInfo(display, resources, resources->crtcs[i]);
        if (crtc && showsPoint(*crtc, x, y)) {
            rate = rateOfMode(*resources, crtc->mode);
        }
        if (crtc) {
            XRRFreeCrtcInfo(crtc);
        }
    }
    XRRFreeScreenResources(resources);
    return rate;
}

}  // namespace

double monitorRefreshRate(Display* display, unsigned long window) {
    XWindowAttributes attributes;
    Window child = None;
    int x = 0;
    int y = 0;
    if (!window || !XGetWindowAttributes(display, window, &attributes) ||
        !XTranslateCoordinates(display, window, DefaultRootWindow(display), attributes.width / 2,
                               attributes.height / 2, &x, &y, &child)) {
        return DefaultRefreshRate;
    }
    const double rate = rateAt(display, x, y);
    return rate > 0.0 ? rate : DefaultRefreshRate;
}
