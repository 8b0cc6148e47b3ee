#pragma once

#include <irrlicht.h>

union _XEvent;

// The engine event for an X key, button or pointer motion event on the
// game's window, as the engine's own X11 device would make it; false for any
// other event, and for keys the game has no code for.
bool translateXInput(const _XEvent& event, irr::SEvent& out);

// True for a key press or release of the desktop's full-screen switch: F11,
// or Return (either) with Alt held. The game's screens never see these keys.
bool isFullscreenKey(const _XEvent& event);
