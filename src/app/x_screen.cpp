/*
 * Opens a short-lived X connection, retrying while it fails, reads the default screen's pixel
 * size, then closes it.
 */
#include "app/x_screen.h"

#include <X11/Xlib.h>

#include "app/retry.h"

irr::core::dimension2du queryXScreenSize() {
    Display* display = retryWhileNull([] { return XOpenDisplay(nullptr); });
    if (!display) {
        return {0, 0};
    }
    const int screen = DefaultScreen(display);
    const irr::core::dimension2du size(DisplayWidth(display, screen), DisplayHeight(display, screen));
    XCloseDisplay(display);
    return size;
}
