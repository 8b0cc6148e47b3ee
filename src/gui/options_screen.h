#pragma once

#include <irrlicht.h>

#include "gui/control_registry.h"
#include "gui/focus_ring.h"
#include "gui/screen.h"

// The options panel, over the menu's image: a "Music On" box, ticked as the
// music plays from the start, that silences and restores the music, and
// "Done", which goes back to the menu as Escape does.
class OptionsScreen : public Screen {
public:
    OptionsScreen(FocusRing ring, ControlRegistry& registry) : ring(ring), registry(registry) {}

    const char* image() const override;
    void layOut(const Stage& stage) override;
    void enter(irr::u32 now) override;
    void leave() override;
    Reaction onEvent(const irr::SEvent& event) override;

private:
    irr::core::recti musicBox(const Stage& stage) const;
    void setVisible(bool visible);

    FocusRing ring;
    ControlRegistry& registry;
    irr::gui::IGUIButton* doneButton = nullptr;
    irr::gui::IGUICheckBox* musicCheckBox = nullptr;
};
