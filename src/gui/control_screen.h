#pragma once

#include <irrlicht.h>

#include "gui/control_registry.h"
#include "gui/focus_ring.h"
#include "gui/screen.h"

// A screen of controls the keyboard walks (menu, options, character sheet):
// entering shows them, leaving hides them, and both clear the focus so that
// no hidden control keeps it.
class ControlScreen : public Screen {
public:
    ControlScreen(FocusRing ring, ControlRegistry& registry) : ring(ring), registry(registry) {}

    void enter(irr::u32 /*now*/) override {
        ring.clear();
        showControls(true);
    }
    void leave() override {
        ring.clear();
        showControls(false);
    }

protected:
    // Shows or hides every control of the screen.
    virtual void showControls(bool visible) = 0;

    FocusRing ring;
    ControlRegistry& registry;
};
