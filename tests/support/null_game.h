#pragma once

#include <irrlicht.h>

#include <memory>
#include <string>

#include "application.h"
#include "game_dir.h"

// The whole game on the engine's window-less null device, in a private
// working directory, with a window of width x height and silent audio.
struct NullGame {
    NullGame(irr::s32 width, irr::s32 height);
    // With loose assets in place of resources.zip, all but `missingFolder`.
    NullGame(irr::s32 width, irr::s32 height, const std::string& missingFolder);

    GameWorkingDir dir;
    Application app;

    irr::IrrlichtDevice* device() const { return app.getDevice(); }
    ScreenGui& gui() const { return *app.getScreenGui(); }
    // The texture on the backdrop plane now.
    irr::video::ITexture* backdrop() const;
    // The texture loaded from `path` (the driver's cache returns the same one).
    irr::video::ITexture* texture(const char* path) const;
    // Offers an event the way the engine delivers input; true if consumed.
    bool post(const irr::SEvent& event) const;
    bool mouse(irr::EMOUSE_INPUT_EVENT type, irr::s32 x = 10, irr::s32 y = 10) const;
    bool key(irr::EKEY_CODE key, bool pressedDown) const;
    // Presses and releases the left button over the control with GUI id `id`.
    void click(irr::s32 id) const;
    // Runs frames until the title shows; false if it did not within 10 s.
    bool waitForTitle();
};

// Where a point of the scene lands on a width x height window, computed from
// the camera's field of view (72 degrees vertically) independently of the engine.
irr::core::position2df projectedPoint(const irr::core::vector3df& point, irr::s32 width, irr::s32 height);
