#pragma once

#include <irrlicht.h>

#include "gui/control_screen.h"

// The main menu: "Start", a greyed "Resume", "Options" and "Exit", one above
// the other in the middle of its image. Start opens the character sheet,
// Options the options panel, Exit ends the game; Resume never does anything
// (there is no game to resume yet). The keyboard walks the enabled three.
class MenuScreen : public ControlScreen {
public:
    using ControlScreen::ControlScreen;

    const char* image() const override;
    void layOut(const Stage& stage) override;
    Reaction onEvent(const irr::SEvent& event) override;

private:
    void create(const Stage& stage);
    void showControls(bool visible) override;

    irr::gui::IGUIButton* startButton = nullptr;
    irr::gui::IGUIButton* resumeButton = nullptr;
    irr::gui::IGUIButton* optionsButton = nullptr;
    irr::gui::IGUIButton* exitButton = nullptr;
};
