#include "desktop/x_display.h"

#include <X11/Xlib.h>

#include "desktop/retry.h"

void XDisplayCloser::operator()(Display* display) const { XCloseDisplay(display); }

XDisplayPtr openXDisplay() { return XDisplayPtr(retryWhileNull([] { return XOpenDisplay(nullptr); })); }
