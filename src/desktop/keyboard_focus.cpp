/*
 * Decides whether typed keys reach the game's window by asking the server for the input focus.
 * With PointerRoot focus, keys follow the pointer, so it compares the root's child under the
 * pointer with the top-level that holds the window, found by walking parents. keyboardRepeat reads
 * the core keyboard's repeat through Xkb.
 */
#include "desktop/keyboard_focus.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>

namespace {

// The child of the root window that holds `window`: the window itself, or
// the frame a window manager put around it.
Window topLevelOf(Display* display, Window window) {
    Window current = window;
    for (;;) {
        Window root = None;
        Window parent = None;
        Window* children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(display, current, &root, &parent, &children, &count)) {
            // A failed query, for example on a window that is gone, yields None.
            return None;
        }
        if (children) {
            XFree(children);
        }
        if (parent == root || parent == None) {
            return current;
        }
        current = parent;
    }
}

}  // namespace

bool hasKeyboardFocus(Display* display, unsigned long window) {
    Window focus = None;
    int revertTo = 0;
    XGetInputFocus(display, &focus, &revertTo);
    if (focus == window) {
        return true;
    }
    if (focus != PointerRoot) {
        return false;
    }
    Window root = None;
    Window under = None;
    int rootX = 0;
    int rootY = 0;
    int x = 0;
    int y = 0;
    unsigned int mask = 0;
    if (!XQueryPointer(display, DefaultRootWindow(display), &root, &under, &rootX, &rootY, &x, &y, &mask)) {
        return false;
    }
    // The None check keeps a failed walk from matching a pointer that is over no window.
    return under != None && under == topLevelOf(display, window);
}

KeyRepeat keyboardRepeat(Display* display) {
    KeyRepeat repeat;
    unsigned int delay = 0;
    unsigned int interval = 0;
    // A failed read or a zero delay or interval keeps KeyRepeat's defaults.
    if (XkbGetAutoRepeatRate(display, XkbUseCoreKbd, &delay, &interval) && delay > 0 && interval > 0) {
        repeat.delayMs = static_cast<int>(delay);
        repeat.intervalMs = static_cast<int>(interval);
    }
    return repeat;
}
