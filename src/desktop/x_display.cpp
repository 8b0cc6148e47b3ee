/*
 * Opens the default X connection, retrying while it comes back null, installs the failure handlers
 * at once, and closes it through XCloseDisplay.
 */
#include "desktop/x_display.h"

#include <X11/Xlib.h>

#include "desktop/retry.h"
#include "desktop/x_failures.h"

void XDisplayCloser::operator()(Display* display) const { XCloseDisplay(display); }

XDisplayPtr openXDisplay() {
    Display* display = retryWhileNull([] { return XOpenDisplay(nullptr); });
    if (display) {
        watchXFailures(display);
    }
    return XDisplayPtr(display);
}
