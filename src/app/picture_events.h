#pragma once

#include <irrlicht.h>

// Whether an input may change what the screen shows: a key (a pressed
// button, the focus, another screen), a mouse button going down or up, a
// click or a tick. The controls have no look for the pointer over them, so
// moving it changes nothing; a modifier alone changes nothing until its key
// comes; the keys that walk the focus move it as they go down, so their
// release changes nothing.
bool mayChangePicture(const irr::SEvent& event);
