/*
 * Sorts the engine's events into those that may change the picture and those that cannot, so the
 * loop asks for a redraw only when one may be needed.
 */
#include "app/picture_events.h"

#include "gui/input_events.h"

using namespace irr;

namespace {

// Shift, Control and Alt (KEY_MENU), each in its generic, left and right form.
bool isModifier(EKEY_CODE key) {
    switch (key) {
    case KEY_SHIFT:
    case KEY_LSHIFT:
    case KEY_RSHIFT:
    case KEY_CONTROL:
    case KEY_LCONTROL:
    case KEY_RCONTROL:
    case KEY_MENU:
    case KEY_LMENU:
    case KEY_RMENU:
        return true;
    default:
        return false;
    }
}

bool isFocusKeyRelease(const SEvent& event) {
    const EKEY_CODE key = event.KeyInput.Key;
    return !event.KeyInput.PressedDown && (key == KEY_TAB || key == KEY_UP || key == KEY_DOWN);
}

}  // namespace

bool mayChangePicture(const SEvent& event) {
    switch (event.EventType) {
    case EET_KEY_INPUT_EVENT:
        return !isModifier(event.KeyInput.Key) && !isFocusKeyRelease(event);
    case EET_MOUSE_INPUT_EVENT:
        // Every other mouse event counts, button presses and releases alike.
        return event.MouseInput.Event != EMIE_MOUSE_MOVED && event.MouseInput.Event != EMIE_MOUSE_WHEEL;
    case EET_GUI_EVENT:
        // Only a button click or a checkbox change counts; other GUI events, such as focus
        // changes, return false.
        return isGuiEvent(event, gui::EGET_BUTTON_CLICKED) || isGuiEvent(event, gui::EGET_CHECKBOX_CHANGED);
    default:
        return false;
    }
}
