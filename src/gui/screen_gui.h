#pragma once

#include <irrlicht.h>

#include <array>

#include "display_class.h"
#include "screen_state.h"

class Character;

// Builds every control of every screen once, at start-up, then only shows and
// hides them as the screen changes. Holds plain pointers into the engine and
// never removes what it built: the engine frees it with the device.
class ScreenGui {
public:
    // Needs the camera to exist (controls are placed by projecting through it)
    // and `character` to hold the values the sheet shows.
    ScreenGui(irr::IrrlichtDevice* device, Character* character, irr::f32 textDepth);
    ~ScreenGui();

    // Shows exactly the controls of `state`; other states change nothing.
    void showState(ScreenState state);
    // Flips the title prompt; does nothing once the prompt has been retired.
    void toggleBlink();
    // The control registered under `id`, or null for an unknown id.
    irr::gui::IGUIElement* getElement(irr::s32 id) const;

    DisplayClass getDisplayClass() const { return displayClass; }
    irr::gui::IGUIFont* getFont() const { return font; }
    irr::scene::ITextSceneNode* getPromptText() const { return promptText; }
    // The value text node of each sheet row, top to bottom.
    std::array<irr::scene::ITextSceneNode*, 10> getSheetValueNodes() const;
    // The label text node of each sheet row, top to bottom.
    std::array<irr::scene::ITextSceneNode*, 10> getSheetLabelNodes() const;
    // The sheet's point buttons, "+" before "-", Brawn, Agility, Brains, Stamina.
    std::array<irr::gui::IGUIButton*, 8> getPointButtons() const;
    irr::u32 registeredIdCount() const { return buttonsById.size(); }

private:
    void init(irr::IrrlichtDevice* device, Character* character, irr::f32 textDepth);
    void loadFont();
    void setupSkin();
    void createElements();
    irr::core::position2di projectAnchor(irr::f32 anchorY) const;
    irr::gui::IGUIButton* addButton(irr::f32 anchorY, irr::s32 id, const wchar_t* caption,
                                    const irr::core::dimension2du& letterX);
    void registerElement(irr::s32 id, irr::gui::IGUIElement* element);
    void clearFocus();

    // Title prompt, main menu and options panel.
    void createPrompt();
    void createMenu();
    void createOptions();
    void showMenu();
    void hideMenu();
    void showOptions();
    void hideOptions();

    // Character sheet.
    void buildCharacterSheet();
    void showCharacterSheet();
    void hideCharacterSheet();
    irr::scene::ITextSceneNode* addSheetText(const irr::core::stringw& text, irr::video::SColor colour,
                                             irr::f32 x, irr::f32 y);
    void addPointButtons(irr::scene::ITextSceneNode* valueNode, const irr::core::dimension2du& letterX,
                         irr::s32 minusId, irr::gui::IGUIButton*& minusButton,
                         irr::gui::IGUIButton*& plusButton);

    irr::gui::IGUIButton* agilityMinusButton = nullptr;
    irr::gui::IGUIButton* agilityPlusButton = nullptr;
    irr::gui::IGUIButton* brainsMinusButton = nullptr;
    irr::gui::IGUIButton* brainsPlusButton = nullptr;
    irr::gui::IGUIButton* brawnMinusButton = nullptr;
    irr::gui::IGUIButton* brawnPlusButton = nullptr;
    irr::gui::IGUIButton* staminaMinusButton = nullptr;
    irr::gui::IGUIButton* staminaPlusButton = nullptr;
    irr::gui::IGUIButton* exitButton = nullptr;
    irr::gui::IGUIButton* optionsButton = nullptr;
    irr::gui::IGUIButton* doneButton = nullptr;
    irr::gui::IGUIButton* resumeButton = nullptr;
    irr::gui::IGUIButton* startButton = nullptr;
    irr::gui::IGUICheckBox* musicCheckBox = nullptr;
    irr::scene::ISceneNode* blinkNode = nullptr;
    irr::gui::IGUIFont* font = nullptr;
    irr::gui::IGUIEnvironment* guiEnv = nullptr;
    Character* character = nullptr;
    irr::scene::ISceneManager* sceneManager = nullptr;
    irr::s32 screenHeight = 0;
    irr::s32 screenWidth = 0;
    DisplayClass displayClass = DisplaySmall;
    irr::gui::IGUISkin* skin = nullptr;
    irr::core::stringw actionPointsText;
    irr::core::stringw damageText;
    irr::core::stringw hitPointsText;
    irr::scene::ITextSceneNode* actionPointsValueNode = nullptr;
    irr::scene::ITextSceneNode* actionPointsLabelNode = nullptr;
    irr::scene::ITextSceneNode* agilityValueNode = nullptr;
    irr::scene::ITextSceneNode* agilityLabelNode = nullptr;
    irr::scene::ITextSceneNode* brainsValueNode = nullptr;
    irr::scene::ITextSceneNode* brainsLabelNode = nullptr;
    irr::scene::ITextSceneNode* brawnValueNode = nullptr;
    irr::scene::ITextSceneNode* brawnLabelNode = nullptr;
    irr::scene::ITextSceneNode* promptText = nullptr;
    irr::scene::ITextSceneNode* staminaValueNode = nullptr;
    irr::scene::ITextSceneNode* staminaLabelNode = nullptr;
    irr::scene::ITextSceneNode* hitPointsValueNode = nullptr;
    irr::scene::ITextSceneNode* hitPointsLabelNode = nullptr;
    irr::scene::ITextSceneNode* defenseValueNode = nullptr;
    irr::scene::ITextSceneNode* defenseLabelNode = nullptr;
    irr::scene::ITextSceneNode* weaponValueNode = nullptr;
    irr::scene::ITextSceneNode* weaponLabelNode = nullptr;
    irr::scene::ITextSceneNode* damageValueNode = nullptr;
    irr::scene::ITextSceneNode* damageLabelNode = nullptr;
    irr::scene::ITextSceneNode* unspentPointsValueNode = nullptr;
    irr::scene::ITextSceneNode* unspentPointsLabelNode = nullptr;
    bool promptDismissed = false;
    irr::video::IVideoDriver* videoDriver = nullptr;
    irr::core::map<irr::s32, irr::gui::IGUIElement*> buttonsById;
    irr::f32 textDepth = 0.0f;
};
