#pragma once

#include <irrlicht.h>

// Questions the screens ask of the engine's events.

// `key` let go.
bool isKeyRelease(const irr::SEvent& event, irr::EKEY_CODE key);
// The left mouse button let go, anywhere.
bool isLeftButtonRelease(const irr::SEvent& event);
// A GUI event of `type` with a control that sent it.
bool isGuiEvent(const irr::SEvent& event, irr::gui::EGUI_EVENT_TYPE type);
// The GUI id of the button this event reports a click of, or GuiIdNone.
irr::s32 clickedButtonId(const irr::SEvent& event);
