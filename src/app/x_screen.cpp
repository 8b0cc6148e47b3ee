#include "app/x_screen.h"

#include <X11/Xlib.h>

#include <string>

#include "common/log.h"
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

namespace {

using XErrorHandlerFn = int (*)(Display*, XErrorEvent*);

int logXError(Display*, XErrorEvent* event) {
    const std::string line = "X error " + std::to_string(event->error_code) + " on request " +
                             std::to_string(event->request_code) + "." + std::to_string(event->minor_code) +
                             " while opening the window";
    logMessage(line.c_str());
    return 0;
}

}  // namespace

XErrorsLogged::XErrorsLogged() : previous(reinterpret_cast<void*>(XSetErrorHandler(logXError))) {}

XErrorsLogged::~XErrorsLogged() { XSetErrorHandler(reinterpret_cast<XErrorHandlerFn>(previous)); }
