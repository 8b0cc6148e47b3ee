/*
 * Sets the X properties by which desktops and window managers identify, close and size a window,
 * and inspects windows and the window manager on the default screen. findWindowNamed walks the
 * tree depth-first from the root, comparing WM_NAME. requestFullscreen sets the EWMH state
 * property and also sends the matching client message to the root.
 */
#include "app/x_window_properties.h"

#include "app/game_title.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <unistd.h>

#include <climits>
#include <cstring>

namespace {

const char* const ClassInstance = "quarrystone";
const char* const ClassName = GameTitle;

// False when the window has no WM_NAME or the fetch fails; the fetched string is freed with XFree
// only after a successful fetch.
bool hasName(Display* display, Window window, const std::string& name) {
    char* windowName = nullptr;
    if (!XFetchName(display, window, &windowName) || !windowName) {
        return false;
    }
    const bool same = name == windowName;
    XFree(windowName);
    return same;
}

// Each child's own name is tested before its subtree is searched, and the loop stops at the first
// match, so a matching child is returned without looking below it; 0 means not found.
Window findBelow(Display* display, Window parent, const std::string& name) {
    Window root = 0;
    Window parentOfParent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    // Fails for a window destroyed meanwhile; the search goes on elsewhere.
    if (!XQueryTree(display, parent, &root, &parentOfParent, &children, &count)) {
        return 0;
    }
    Window found = 0;
    for (unsigned int i = 0; i < count && !found; ++i) {
        found = hasName(display, children[i], name) ? children[i] : findBelow(display, children[i], name);
    }
    if (children) {
        XFree(children);
    }
    return found;
}

// Xlib takes format-32 property data as an array of C long, whatever its width on the platform,
// which is why the values are unsigned long.
void setCardinals(Display* display, Window window, const char* property, const unsigned long* values,
                  int count) {
    XChangeProperty(display, window, XInternAtom(display, property, False), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(values), count);
}

void setClientMachine(Display* display, Window window) {
    // The buffer is zeroed and gethostname gets one byte less than its size, so the name stays
    // terminated even if truncated.
    char host[HOST_NAME_MAX + 1] = {};
    if (gethostname(host, sizeof host - 1) != 0) {
        return;
    }
    char* hostList[] = {host};
    XTextProperty text;
    // The text property's value is allocated by Xlib and freed here once the hint is set.
    if (XStringListToTextProperty(hostList, 1, &text)) {
        XSetWMClientMachine(display, window, &text);
        XFree(text.value);
    }
}

}  // namespace

unsigned long findWindowNamed(Display* display, const std::string& name) {
    return findBelow(display, DefaultRootWindow(display), name);
}

void setWindowIdentity(Display* display, Window window, const std::vector<unsigned long>& icon) {
    XClassHint classHint;
    classHint.res_name = const_cast<char*>(ClassInstance);
    classHint.res_class = const_cast<char*>(ClassName);
    XSetClassHint(display, window, &classHint);

    // Format 8 with the title's byte length, so the UTF-8 title is written without a terminator.
    XChangeProperty(display, window, XInternAtom(display, "_NET_WM_NAME", False),
                    XInternAtom(display, "UTF8_STRING", False), 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(GameTitle), static_cast<int>(std::strlen(GameTitle)));
    if (!icon.empty()) {
        setCardinals(display, window, "_NET_WM_ICON", icon.data(), static_cast<int>(icon.size()));
    }
    // Widened to unsigned long to match the format-32 layout setCardinals expects.
    const unsigned long pid = static_cast<unsigned long>(getpid());
    setCardinals(display, window, "_NET_WM_PID", &pid, 1);
    setClientMachine(display, window);
}

void setDeleteWindowProtocol(Display* display, Window window) {
    // The engine interns this atom with only-if-exists, and gets None when
    // no window manager ran before the game; here it is made if need be.
    Atom deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
    XSetWMProtocols(display, window, &deleteWindow, 1);
}

void requestFullscreen(Display* display, Window window) {
    XSizeHints* hints = XAllocSizeHints();
    if (hints) {
        const int screen = DefaultScreen(display);
        // Equal minimum and maximum sizes, both the default screen's, pin the window's normal size
        // hints to exactly the screen.
        hints->flags = PMinSize | PMaxSize;
        hints->min_width = hints->max_width = DisplayWidth(display, screen);
        hints->min_height = hints->max_height = DisplayHeight(display, screen);
        XSetWMNormalHints(display, window, hints);
        XFree(hints);
    }
    const Atom state = XInternAtom(display, "_NET_WM_STATE", False);
    const Atom fullscreen = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False);
    // The property serves a window manager that takes the window on after
    // this (one started later, or one still busy with the engine's map)...
    XChangeProperty(display, window, state, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&fullscreen), 1);
    // ... and the message one that manages the mapped window already.
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = state;
    event.xclient.format = 32;
    event.xclient.data.l[0] = 1;  // _NET_WM_STATE_ADD
    event.xclient.data.l[1] = static_cast<long>(fullscreen);
    // No second property is changed by this request.
    event.xclient.data.l[2] = 0;
    event.xclient.data.l[3] = 1;  // the request comes from an application
    // EWMH state requests go to the root window with both substructure masks, where the window
    // manager listens.
    XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask,
               &event);
}

bool windowManagerRuns(Display* display) {
    // The manager selection is named per screen: screen 0 gives "WM_S0".
    const std::string selection = "WM_S" + std::to_string(DefaultScreen(display));
    return XGetSelectionOwner(display, XInternAtom(display, selection.c_str(), False)) != None;
}

bool isOverrideRedirect(Display* display, Window window) {
    XWindowAttributes attributes;
    // XGetWindowAttributes returns zero on failure, and the short-circuit then skips reading the
    // unfilled attributes.
    return XGetWindowAttributes(display, window, &attributes) && attributes.override_redirect;
}
