/*
 * Builds and runs the main menu's four buttons. layOut() makes them on the first call and only
 * moves them after that. When it makes them, it registers each one under its GUI id and sets the
 * keyboard ring's order. showControls() shows or hides all four together. onEvent() gives the
 * focus ring the first look at keys, then turns a button click into a screen change or an exit.
 */
#include "gui/menu_screen.h"

#include "gui/gui_ids.h"
#include "gui/input_events.h"
#include "gui/screen_images.h"
#include "gui/screen_layout.h"
#include "gui/stage.h"

using namespace irr;

const char* MenuScreen::image() const { return MenuImage; }

void MenuScreen::layOut(const Stage& stage) {
    // startButton also serves as the sign that the buttons exist, since create() makes all four
    // together.
    if (!startButton) {
        create(stage);
        return;
    }
    startButton->setRelativePosition(stage.controlBox(StartY));
    resumeButton->setRelativePosition(stage.controlBox(ResumeY));
    optionsButton->setRelativePosition(stage.controlBox(OptionsY));
    exitButton->setRelativePosition(stage.controlBox(ExitY));
}

void MenuScreen::create(const Stage& stage) {
    startButton = stage.addButton(stage.controlBox(StartY), GuiIdStart, L"Start");
    registry.insert(GuiIdStart, startButton);
    resumeButton = stage.addButton(stage.controlBox(ResumeY), GuiIdResume, L"Resume");
    registry.insert(GuiIdResume, resumeButton);
    // There is no game to resume yet: shown greyed, never clickable.
    resumeButton->setEnabled(false);
    // Also taken out of the engine's tab order, so tabbing never lands on it.
    resumeButton->setTabStop(false);
    optionsButton = stage.addButton(stage.controlBox(OptionsY), GuiIdOptions, L"Options");
    registry.insert(GuiIdOptions, optionsButton);
    exitButton = stage.addButton(stage.controlBox(ExitY), GuiIdExit, L"Exit");
    registry.insert(GuiIdExit, exitButton);
    // Top to bottom; Resume is passed by, as it is disabled.
    ring.setOrder({startButton, resumeButton, optionsButton, exitButton});
}

void MenuScreen::showControls(bool visible) {
    exitButton->setVisible(visible);
    optionsButton->setVisible(visible);
    resumeButton->setVisible(visible);
    startButton->setVisible(visible);
}

Reaction MenuScreen::onEvent(const SEvent& event) {
    Reaction reaction;
    // Any key the ring handles is consumed before clicks are checked.
    if (ring.onKey(event)) {
        reaction.consumed = true;
        return reaction;
    }
    switch (clickedButtonId(event)) {
    case GuiIdStart:
        reaction.next = ScreenCharacterSheet;
        break;
    case GuiIdOptions:
        reaction.next = ScreenOptions;
        break;
    case GuiIdExit:
        reaction.exit = true;
        break;
    // Any other event is left unconsumed, so the engine passes it on.
    default:
        return reaction;
    }
    reaction.consumed = true;
    return reaction;
}
