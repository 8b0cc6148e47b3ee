#pragma once

#include "common/key_repeat.h"

struct _XDisplay;

// True when keys typed now would reach `window`: it has the keyboard focus,
// or the focus follows the pointer (PointerRoot, as with no window manager)
// and the pointer is over it. Two round trips to the server.
bool hasKeyboardFocus(_XDisplay* display, unsigned long window);

// How the server repeats a held key; the X defaults when it cannot say.
KeyRepeat keyboardRepeat(_XDisplay* display);
