#pragma once

#include <irrlicht.h>

union _XEvent;

// The engine event for an X key, button or pointer motion event on the
// game's window, as the engine's own X11 device would make it; false for any
// other event, and for keys the game has no code for.
bool translateXInput(const _XEvent& event, irr::SEvent& out);
