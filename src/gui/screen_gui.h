#pragma once

#include <irrlicht.h>

#include <array>
#include <memory>

#include "gui/control_registry.h"
#include "gui/game_skin.h"
#include "gui/screen.h"
#include "gui/screen_state.h"

class Character;
struct Layout;

// The screens of the game and what they share: the skin, the font of the
// layout, and the registry of every control by its GUI id. Each screen is a
// room of its own (screen.h; one file each); this only lays them out
// together and shows one at a time. Controls live in the engine, which frees
// them with the device.
class ScreenGui {
public:
    // Makes the screens; no control exists yet, so the splash can show while
    // the rest of the game loads. `character` is read by the sheet when it is
    // built and must outlive this.
    ScreenGui(irr::IrrlichtDevice* device, const Character& character);
    ~ScreenGui();
    ScreenGui(const ScreenGui&) = delete;
    ScreenGui& operator=(const ScreenGui&) = delete;

    // Loads the layout's font, styles the skin and places every screen's
    // controls for it: made hidden the first time, moved afterwards. Needs
    // the camera to be placed for `layout` (controls are projected through
    // it).
    void layOut(const Layout& layout);
    // The screen shown in `state`; null for a state with no screen
    // (ScreenPlaying, an unknown value).
    Screen* screenFor(ScreenState state) const;
    // Leaves the screen shown and enters the one of `state`, at `now`; a
    // state with no screen changes nothing.
    void showState(ScreenState state, irr::u32 now);
    // The control registered under `id`, or null for an unknown id.
    irr::gui::IGUIElement* getElement(irr::s32 id) const;

private:
    irr::gui::IGUIFont* loadFont(const Layout& layout);

    irr::IrrlichtDevice* device;
    GameSkin skin;
    ControlRegistry buttonsById;
    // Indexed by ScreenState; ScreenPlaying has none.
    std::array<std::unique_ptr<Screen>, ScreenStateCount> screens;
    ScreenState shown = ScreenSplash;
    const char* fontPath = nullptr;  // the font last asked for
};
