#pragma once

#include <irrlicht.h>

#include "gui/control_screen.h"

// The options panel, over the menu's image: a "Music On" box, ticked as the
// music plays from the start, that silences and restores the music, and
// "Done", which goes back to the menu as Escape does.
class OptionsScreen : public ControlScreen {
public:
    using ControlScreen::ControlScreen;

    const char* image() const override;
    void layOut(const Stage& stage) override;
    Reaction onEvent(const irr::SEvent& event) override;

private:
    irr::core::recti musicBox(const Stage& stage) const;
    void showControls(bool visible) override;

    irr::gui::IGUIButton* doneButton = nullptr;
    irr::gui::IGUICheckBox* musicCheckBox = nullptr;
};
