/*
 * Subscribes this connection to root property changes and to RandR's monitor events, then sorts
 * the events that arrive. isMonitorChange knows RandR's events by the event base that
 * watchDesktopChanges returned, and isWorkAreaChange knows changes of the two work-area properties
 * on the root.
 */
#include "desktop/monitor_watch.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

int watchDesktopChanges(Display* display) {
    const Window root = DefaultRootWindow(display);
    // This is selected before the RandR check, so work-area changes still arrive without RandR.
    XSelectInput(display, root, PropertyChangeMask);
    int eventBase = 0;
    int errorBase = 0;
    if (!XRRQueryExtension(display, &eventBase, &errorBase)) {
        return -1;
    }
    XRRSelectInput(display, root, RRScreenChangeNotifyMask | RRCrtcChangeNotifyMask | RROutputChangeNotifyMask);
    return eventBase;
}

bool isMonitorChange(const XEvent& event, int randrBase) {
    if (randrBase < 0 || (event.type != randrBase + RRScreenChangeNotify && event.type != randrBase + RRNotify)) {
        return false;
    }
    XRRUpdateConfiguration(const_cast<XEvent*>(&event));
    return true;
}

bool isWorkAreaChange(Display* display, const XEvent& event) {
    if (event.type != PropertyNotify || event.xproperty.window != DefaultRootWindow(display)) {
        return false;
    }
    const Atom atom = event.xproperty.atom;
    return atom == XInternAtom(display, "_NET_WORKAREA", False) ||
           atom == XInternAtom(display, "_GTK_WORKAREAS_D0", False);
}
