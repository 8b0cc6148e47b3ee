/*
 * Writes the X properties and hints that tell a window manager how to treat the game's window:
 * WM_CLASS, name, a built-in icon, PID and host; the close protocol; size hints that either fix
 * the size or give only a place; Motif hints listing the allowed functions and frame parts; and
 * the full-screen state. Each function only queues requests on the given connection and returns
 * without waiting for the server, so any error shows at the caller's next sync. Each set and clear
 * pair overwrites or deletes the whole property, so the last call made is what the window manager
 * reads.
 */
#include "desktop/window_properties.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <unistd.h>

#include <climits>
#include <cstring>

#include "common/game_title.h"
#include "desktop/screen_rect.h"
#include "desktop/window_icon.h"

namespace {

const char* const ClassInstance = "quarrystone";
const char* const ClassName = GameTitle;

// Format 32 makes Xlib read each item from an unsigned long, whatever its width on the platform,
// and count is in items, not bytes.
void setCardinals(Display* display, Window window, const char* property, const unsigned long* values, int count) {
    XChangeProperty(display, window, XInternAtom(display, property, False), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(values), count);
}

void setClientMachine(Display* display, Window window) {
    // Zeroed and one byte longer than gethostname may fill, so the name stays terminated even when
    // cut short; on failure WM_CLIENT_MACHINE is left unset.
    char host[HOST_NAME_MAX + 1] = {};
    if (gethostname(host, sizeof host - 1) != 0) {
        return;
    }
    char* hostList[] = {host};
    XTextProperty text;
    // Nonzero means success; Xlib allocates the text's value, and it is freed once the property is
    // written.
    if (XStringListToTextProperty(hostList, 1, &text)) {
        XSetWMClientMachine(display, window, &text);
        XFree(text.value);
    }
}

}  // namespace

void setWindowIdentity(Display* display, Window window) {
    XClassHint classHint;
    classHint.res_name = const_cast<char*>(ClassInstance);
    classHint.res_class = const_cast<char*>(ClassName);
    XSetClassHint(display, window, &classHint);

    XChangeProperty(display, window, XInternAtom(display, "_NET_WM_NAME", False),
                    XInternAtom(display, "UTF8_STRING", False), 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(GameTitle), static_cast<int>(std::strlen(GameTitle)));
    setCardinals(display, window, "_NET_WM_ICON", WindowIconData, static_cast<int>(WindowIconDataLength));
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

void setPlaceAndFixedSize(Display* display, Window window, const ScreenRect& rect) {
    XSizeHints* hints = XAllocSizeHints();
    if (!hints) {
        return;
    }
    hints->flags = USPosition | PPosition | USSize | PSize | PMinSize | PMaxSize;
    hints->x = rect.x;
    hints->y = rect.y;
    // Equal least and most sizes fix the window at rect's size.
    hints->width = hints->min_width = hints->max_width = rect.width;
    hints->height = hints->min_height = hints->max_height = rect.height;
    XSetWMNormalHints(display, window, hints);
    XFree(hints);
}

void setPlaceOnly(Display* display, Window window, const ScreenRect& rect) {
    XSizeHints* hints = XAllocSizeHints();
    if (!hints) {
        return;
    }
    // Only place flags: XSetWMNormalHints replaces the whole WM_NORMAL_HINTS, so earlier size
    // limits are dropped.
    hints->flags = USPosition | PPosition;
    hints->x = rect.x;
    hints->y = rect.y;
    XSetWMNormalHints(display, window, hints);
    XFree(hints);
}

void setNoMaximize(Display* display, Window window) {
    // Motif's flags, functions, decorations, input mode, status. Each field
    // lists what the window has: openbox reads no "all but" form, and keeps
    // a maximize button unless it is left off the list.
    const long UseFunctions = 1;
    const long UseDecorations = 2;
    const long MoveFunction = 4;
    const long MinimizeFunction = 8;
    const long CloseFunction = 32;
    const long Border = 2;
    const long Title = 8;
    const long Menu = 16;
    const long MinimizeButton = 32;
    // Functions allowed are move, minimize and close; frame parts are border, title, menu and
    // minimize button. Resize and maximize appear in neither, and input mode and status stay 0.
    const unsigned long hints[5] = {UseFunctions | UseDecorations, MoveFunction | MinimizeFunction | CloseFunction,
                                    Border | Title | Menu | MinimizeButton, 0, 0};
    const Atom atom = XInternAtom(display, "_MOTIF_WM_HINTS", False);
    // The property's type is its own atom, and it holds 5 items.
    XChangeProperty(display, window, atom, atom, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(hints),
                    5);
}

void clearMotifHints(Display* display, Window window) {
    XDeleteProperty(display, window, XInternAtom(display, "_MOTIF_WM_HINTS", False));
}

void setFullscreenState(Display* display, Window window) {
    const Atom fullscreen = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False);
    // Replace mode leaves full-screen as the only listed state.
    XChangeProperty(display, window, XInternAtom(display, "_NET_WM_STATE", False), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&fullscreen), 1);
}

void clearFullscreenState(Display* display, Window window) {
    // Deletes every state, not only full-screen; deleting a property that is missing has no
    // effect.
    XDeleteProperty(display, window, XInternAtom(display, "_NET_WM_STATE", False));
}
