/*
 * Owns one Screen per ScreenState and passes layouts and screen changes on to them. The skin is
 * built first. A FocusRing tied to the skin's focus frames is then handed to each control screen,
 * along with the shared control registry. layOut() loads the font, restyles the skin and builds
 * one Stage that every screen uses. showState() switches screens by calling leave() on the old one
 * and then enter() on the new one.
 */
#include "gui/screen_gui.h"

#include "common/asset_file.h"
#include "common/log.h"
#include "gui/character_sheet_screen.h"
#include "gui/focus_ring.h"
#include "gui/layout.h"
#include "gui/menu_screen.h"
#include "gui/options_screen.h"
#include "gui/splash_screen.h"
#include "gui/stage.h"
#include "gui/title_screen.h"

using namespace irr;

ScreenGui::ScreenGui(IrrlichtDevice* engine, const Character& character)
    : device(engine), skin(engine->getGUIEnvironment()) {
    const FocusRing ring(device->getGUIEnvironment(), skin.focusFrames());
    // Adding a screen: its file, and one line here.
    screens[ScreenSplash] = std::make_unique<SplashScreen>();
    screens[ScreenTitle] = std::make_unique<TitleScreen>();
    screens[ScreenMenu] = std::make_unique<MenuScreen>(ring, buttonsById);
    screens[ScreenCharacterSheet] = std::make_unique<CharacterSheetScreen>(character, ring, buttonsById);
    screens[ScreenOptions] = std::make_unique<OptionsScreen>(ring, buttonsById);
}

ScreenGui::~ScreenGui() = default;

void ScreenGui::layOut(const Layout& layout) {
    gui::IGUIFont* font = loadFont(layout);
    skin.style(layout, font);
    const Stage stage(device, layout, font);
    for (const std::unique_ptr<Screen>& screen : screens) {
        // ScreenPlaying has no screen, so its slot stays empty and is skipped.
        if (screen) {
            screen->layOut(stage);
        }
    }
}

// Falls back to the engine's own font, so every text still shows and the
// layout measures whatever font is in use.
gui::IGUIFont* ScreenGui::loadFont(const Layout& layout) {
    gui::IGUIEnvironment* env = device->getGUIEnvironment();
    gui::IGUIFont* font =
        assetReadable(*env->getFileSystem(), layout.fontPath) ? env->getFont(layout.fontPath) : nullptr;
    if (!font) {
        // Said once per font, not at every layout that asks for it again.
        if (layout.fontPath != fontPath) {
            logMessage("The game font could not be loaded; using the built-in font");
        }
        font = env->getBuiltInFont();
    }
    // Recorded whether or not the load worked.
    fontPath = layout.fontPath;
    return font;
}

Screen* ScreenGui::screenFor(ScreenState state) const {
    // A value past the end of the array gives null instead of reading outside it. ScreenPlaying
    // gives null from its empty slot.
    return state < screens.size() ? screens[state].get() : nullptr;
}

void ScreenGui::showState(ScreenState state, u32 now) {
    Screen* next = screenFor(state);
    if (!next) {
        return;
    }
    // shown starts as ScreenSplash, so even the first call runs the splash's leave(), which only
    // stops its timer.
    if (Screen* current = screenFor(shown)) {
        current->leave();
    }
    shown = state;
    next->enter(now);
}

gui::IGUIElement* ScreenGui::getElement(s32 id) const {
    const auto* node = buttonsById.find(id);
    return node ? node->getValue() : nullptr;
}
