/*
 * Small tests on engine events that the screens use to spot key and mouse releases, GUI events and
 * button clicks. Each checks the event type first, so the union member it reads is the one that
 * was filled.
 */
#include "gui/input_events.h"

#include "gui/gui_ids.h"

using namespace irr;

bool isKeyRelease(const SEvent& event, EKEY_CODE key) {
    return event.EventType == EET_KEY_INPUT_EVENT && event.KeyInput.Key == key && !event.KeyInput.PressedDown;
}

bool isLeftButtonRelease(const SEvent& event) {
    return event.EventType == EET_MOUSE_INPUT_EVENT && event.MouseInput.Event == EMIE_LMOUSE_LEFT_UP;
}

bool isGuiEvent(const SEvent& event, gui::EGUI_EVENT_TYPE type) {
    return event.EventType == EET_GUI_EVENT && event.GUIEvent.EventType == type && event.GUIEvent.Caller != nullptr;
}

s32 clickedButtonId(const SEvent& event) {
    return isGuiEvent(event, gui::EGET_BUTTON_CLICKED) ? event.GUIEvent.Caller->getID() : GuiIdNone;
}
