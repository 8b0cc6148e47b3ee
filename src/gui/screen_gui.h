#pragma once

#include <irrlicht.h>

#include <array>

#include "gui/display_class.h"
#include "gui/screen_layout.h"
#include "gui/screen_state.h"

class Character;

// The title prompt's text.
extern const wchar_t* const PromptCaption;
class FocusFrameSkin;

// Builds every control of every screen once, at start-up, then only shows and
// hides them as the screen changes. Holds plain pointers into the engine and
// never removes what it built: the engine frees it with the device.
//
// Its files: screen_gui.cpp the construction, the font and skin, showState,
// the focus and the shared helpers (projection, buttons, texts);
// title_menu_options.cpp the title prompt, the main menu and the options
// panel; character_sheet.cpp the character sheet.
class ScreenGui {
public:
    // Needs the camera to exist (controls are placed by projecting through it)
    // and `character` to hold the values the sheet shows.
    ScreenGui(irr::IrrlichtDevice* device, Character* character, irr::f32 textDepth);
    ~ScreenGui();
    ScreenGui(const ScreenGui&) = delete;
    ScreenGui& operator=(const ScreenGui&) = delete;

    // Shows exactly the controls of `state`; other states change nothing.
    void showState(ScreenState state);
    // Flips the title prompt; does nothing once the prompt has been retired.
    void toggleBlink();
    // Moves the keyboard focus to the next control of the screen shown, or
    // the previous one, in screen order and wrapping around; only shown,
    // enabled controls take it. The control so focused is framed.
    void moveFocus(bool backwards);
    // The control registered under `id`, or null for an unknown id.
    irr::gui::IGUIElement* getElement(irr::s32 id) const;
    // Builds every control again for the driver's screen size now and the
    // plane at `textDepth`, exactly as a game started at that size builds
    // them, and keeps what the player did: `shown`'s controls, the tick,
    // the focus and its frame, the prompt's blink.
    void layOut(irr::f32 textDepth, ScreenState shown);

private:
    // The elements of one character sheet row; rows without point buttons
    // have none.
    struct SheetLine {
        irr::scene::ITextSceneNode* label = nullptr;
        irr::scene::ITextSceneNode* value = nullptr;
        irr::gui::IGUIButton* plus = nullptr;
        irr::gui::IGUIButton* minus = nullptr;
    };

    void init(irr::IrrlichtDevice* device, Character* character, irr::f32 textDepth);
    void build(irr::f32 textDepth);
    void loadFont();
    void styleSkin();
    void createElements();
    void removeElements();
    irr::core::position2di project(const irr::core::vector3df& point) const;
    irr::core::vector3df onTextPlane(irr::f32 x, irr::f32 y) const;
    irr::gui::IGUIButton* addButton(const irr::core::recti& box, irr::s32 id, const wchar_t* caption);
    void registerElement(irr::s32 id, irr::gui::IGUIElement* element);
    void clearFocus();

    // Title prompt, main menu and options panel.
    void createPrompt();
    void createMenu();
    void createOptions();
    void showMenu();
    void hideMenu();
    void retirePrompt();
    void showOptions();
    void hideOptions();
    void setMenuVisible(bool visible);
    void setOptionsVisible(bool visible);

    // Character sheet.
    void buildCharacterSheet();
    void showCharacterSheet();
    void hideCharacterSheet();
    void setSheetTextsVisible(irr::scene::ITextSceneNode* SheetLine::*text, bool visible);
    void setPointButtonsVisible(bool visible);
    irr::scene::ITextSceneNode* addText(const wchar_t* text, irr::video::SColor colour, irr::f32 x, irr::f32 y);
    void addPointButtons(SheetLine& line, irr::s32 minusId, const irr::core::dimension2du& letterX);

    // The engine and the record the controls are built from.
    irr::video::IVideoDriver* videoDriver = nullptr;
    irr::gui::IGUIEnvironment* guiEnv = nullptr;
    irr::scene::ISceneManager* sceneManager = nullptr;
    Character* character = nullptr;

    // The display, and the font and skin chosen for it.
    irr::s32 screenWidth = 0;
    irr::s32 screenHeight = 0;
    DisplayClass displayClass = DisplaySmall;
    irr::gui::IGUIFont* font = nullptr;
    irr::gui::IGUISkin* skin = nullptr;
    FocusFrameSkin* focusSkin = nullptr;  // the same skin, as ours
    irr::f32 textDepth = 0.0f;

    // Title prompt: blinkNode is the prompt until the menu retires it.
    irr::scene::ITextSceneNode* promptText = nullptr;
    irr::scene::ISceneNode* blinkNode = nullptr;
    bool promptDismissed = false;

    // Main menu and options panel.
    irr::gui::IGUIButton* startButton = nullptr;
    irr::gui::IGUIButton* resumeButton = nullptr;
    irr::gui::IGUIButton* optionsButton = nullptr;
    irr::gui::IGUIButton* exitButton = nullptr;
    irr::gui::IGUIButton* doneButton = nullptr;
    irr::gui::IGUICheckBox* musicCheckBox = nullptr;

    // Character sheet, one line per row, top to bottom.
    std::array<SheetLine, SheetRowCount> sheet;

    // Every control by its GUI id.
    irr::core::map<irr::s32, irr::gui::IGUIElement*> buttonsById;
};
