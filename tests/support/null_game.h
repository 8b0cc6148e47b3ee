#pragma once

#include <irrlicht.h>

#include <string>
#include <vector>

#include "app/application.h"
#include "game_dir.h"
#include "null_window.h"
#include "scoped_env.h"

// The whole game on the engine's window-less null device, in a private
// working directory, with a window of width x height, silent audio and a
// simulated clock. It is started the way main starts it, with a device
// opener that makes the null device, and observed only through that device.
struct NullGame {
    NullGame(irr::s32 width, irr::s32 height);
    // With loose assets in place of resources.zip, all but `missing` (a
    // folder or a file, as GameWorkingDir takes it).
    NullGame(irr::s32 width, irr::s32 height, const std::string& missing);

    // The music plays nowhere, for this game only.
    ScopedEnv silentAudio{"SDL_AUDIODRIVER", "dummy"};
    GameWorkingDir dir;
    SimulatedClock clock;
    irr::IrrlichtDevice* device = nullptr;  // set when the game opens it
    NullWindow* window = nullptr;           // likewise
    Application app;

    // Runs `count` turns of the game's own loop.
    void turns(int count);
    // Runs turns until the title shows; false if it did not within 1000.
    bool waitForTitle();

    // The control with GUI id `id`, looked up in the GUI environment.
    irr::gui::IGUIElement* element(irr::s32 id) const;
    // The screen the player sees, told from the image on the backdrop and
    // the controls shown.
    ScreenState screen() const;
    // The backdrop plane's node, and the texture on it now.
    irr::scene::IMeshSceneNode* backdropNode() const;
    irr::video::ITexture* backdrop() const;
    // The texture loaded from `path` (the driver's cache returns the same one).
    irr::video::ITexture* texture(const char* path) const;
    // Offers an event the way the engine delivers input; true if consumed.
    bool post(const irr::SEvent& event) const;
    bool mouse(irr::EMOUSE_INPUT_EVENT type, irr::s32 x = 10, irr::s32 y = 10) const;
    bool key(irr::EKEY_CODE key, bool pressedDown, bool shift = false) const;
    // Presses and releases the left button over the control with GUI id `id`.
    void click(irr::s32 id) const;
};

// The text scene nodes standing at `x` on the text plane, top to bottom: the
// sheet's labels at SheetLabelX, its values at SheetValueX, the prompt at 0.
std::vector<irr::scene::ISceneNode*> textNodesAt(irr::scene::ISceneManager* scene, irr::f32 x);

// Where a point of the scene lands on a width x height window, computed from
// the camera's field of view (72 degrees vertically) independently of the engine.
irr::core::position2df projectedPoint(const irr::core::vector3df& point, irr::s32 width, irr::s32 height);
