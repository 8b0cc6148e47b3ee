/*
 * Finds the refresh rate of the monitor that shows a window's centre. monitorRefreshRate reads the
 * window's client rectangle on the root. rateAt then walks RandR's CRTCs until one whose mode
 * covers that point yields a rate, and rateOfMode looks that mode up in the screen resources and
 * turns its timings into a rate. Each failure along the way gives 0, which monitorRefreshRate
 * replaces with DefaultRefreshRate.
 */
#include "desktop/monitor_refresh.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include "desktop/property_reads.h"

namespace {

// The rate is the pixel clock over the pixels in one frame. A double-scanned mode draws each line
// twice, and an interlaced one shows half its lines per field. For example, dotClock 148500000,
// hTotal 2200 and vTotal 1125 give 148500000 / 2475000 = 60 Hz.
double modeRate(const XRRModeInfo& mode) {
    double lines = mode.vTotal;
    if (mode.modeFlags & RR_DoubleScan) {
        lines *= 2.0;
    }
    if (mode.modeFlags & RR_Interlace) {
        lines /= 2.0;
    }
    // A zero clock or total means the mode carries no timings, and 0 makes the caller fall back.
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

bool showsPoint(const XRRCrtcInfo& crtc, long long x, long long y) {
    const ScreenRect shown{crtc.x, crtc.y, static_cast<int>(crtc.width), static_cast<int>(crtc.height)};
    return crtc.mode != None && shown.contains(x, y);
}

double rateAt(Display* display, long long x, long long y) {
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
    // The search stops at the first CRTC with a positive rate; one showing the point whose mode
    // has no timings leaves rate at 0, and later CRTCs are still tried.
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
    // A zero window, or one whose place cannot be read, gives an empty rectangle and so the
    // default.
    const ScreenRect where = window ? windowOnRoot(display, window).client : ScreenRect{};
    if (where.empty()) {
        return DefaultRefreshRate;
    }
    const double rate = rateAt(display, where.centreX(), where.centreY());
    return rate > 0.0 ? rate : DefaultRefreshRate;
}
