/*
 * Turns walking keys into focus moves. onKey sorts a key event into forward, backward or none.
 * step builds a usable mask from the ordered controls, asks nextFocusIndex for the target, and
 * sets it in both the engine and the frame skin so the ring shows. clear resets both together.
 */
#include "gui/focus_ring.h"

#include "gui/focus_frame_skin.h"
#include "gui/focus_order.h"

using namespace irr;

namespace {

enum FocusStep { NoFocusStep, FocusForward, FocusBackward };

FocusStep focusStep(const SEvent& event) {
    if (event.EventType != EET_KEY_INPUT_EVENT) {
        return NoFocusStep;
    }
    switch (event.KeyInput.Key) {
    case KEY_TAB:
        return event.KeyInput.Shift ? FocusBackward : FocusForward;
    case KEY_DOWN:
        return FocusForward;
    case KEY_UP:
        return FocusBackward;
    default:
        return NoFocusStep;
    }
}

}  // namespace

bool FocusRing::onKey(const SEvent& event) {
    const FocusStep step = focusStep(event);
    if (step == NoFocusStep) {
        return false;
    }
    if (event.KeyInput.PressedDown) {
        this->step(step == FocusBackward);
    }
    return true;
}

void FocusRing::step(bool backwards) {
    std::vector<bool> usable;
    int current = -1;
    for (gui::IGUIElement* element : order) {
        usable.push_back(element->isVisible() && element->isEnabled());
        // Compared with the engine's focus, not the skin's, so a control focused by a mouse click
        // is still where the walk starts.
        if (element == env->getFocus()) {
            current = static_cast<int>(usable.size()) - 1;
        }
    }
    const int next = nextFocusIndex(usable, current, backwards);
    if (next < 0) {
        return;
    }
    gui::IGUIElement* target = order[static_cast<std::size_t>(next)];
    env->setFocus(target);
    skin->setKeyboardFocus(target);
}

void FocusRing::clear() {
    env->setFocus(nullptr);
    skin->setKeyboardFocus(nullptr);
}
