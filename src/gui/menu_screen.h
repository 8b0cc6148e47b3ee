#pragma once

#include <irrlicht.h>

#include "gui/control_registry.h"
#include "gui/focus_ring.h"
#include "gui/screen.h"

// The main menu: "Start", a greyed "Resume", "Options" and "Exit", one above
// the other in the middle of its image. Start opens the character sheet,
// Options the options panel, Exit ends the game; Resume never does anything
// (there is no game to resume yet). The keyboard walks the enabled three.
class MenuScreen : public Screen {
public:
    MenuScreen(FocusRing ring, ControlRegistry& registry) : ring(ring), registry(registry) {}

    const char* image() const override;
    void layOut(const Stage& stage) override;
    void enter(irr::u32 now) override;
    void leave() override;
    Reaction onEvent(const irr::SEvent& event) override;

private:
    void create(const Stage& stage);
    void setVisible(bool visible);

    FocusRing ring;
    ControlRegistry& registry;
    irr::gui::IGUIButton* startButton = nullptr;
    irr::gui::IGUIButton* resumeButton = nullptr;
    irr::gui::IGUIButton* optionsButton = nullptr;
    irr::gui::IGUIButton* exitButton = nullptr;
};
