// What the game shows over its backdrop, built the plain engine way: the
// font and checkmark of the display class, the styled skin, the title
// prompt, the menu buttons, the options checkbox and button, and the
// character sheet's texts and point buttons at their starting values.
//
// The benchmark's same-content reference draws this so that the game's
// frame rate is judged against the engine drawing exactly what the game
// draws. It shares no code with the game's GUI on purpose: it is what the
// game is measured against, and its screenshots are compared with the
// game's pixel for pixel.
#pragma once

#include <irrlicht.h>

#include <string>
#include <vector>

enum class ReferenceScreen { Splash, Title, Menu, Options, Sheet };

class ReferenceGui {
public:
    // Builds everything hidden. `assets` ends with a slash.
    ReferenceGui(irr::IrrlichtDevice* device, const std::string& assets, irr::f32 textDepth);

    // Shows the controls of `screen` and hides every other.
    void show(ReferenceScreen screen, irr::u32 nowMs);
    // On the title, flips the prompt each time more than 500 ms have passed,
    // as the game's blink timer does (the prompt starts hidden).
    void tick(irr::u32 nowMs);

private:
    irr::core::position2di project(irr::f32 x, irr::f32 y) const;
    irr::gui::IGUIButton* addButton(irr::f32 anchorY, const wchar_t* caption);
    void styleSkin(const std::string& assets, irr::u32 displayClass);
    void buildSheet();

    irr::scene::ISceneManager* scene_;
    irr::gui::IGUIEnvironment* gui_;
    irr::gui::IGUIFont* font_ = nullptr;
    irr::core::dimension2du letterX_;
    irr::f32 textZ_;
    irr::s32 screenWidth_;

    irr::scene::ITextSceneNode* prompt_ = nullptr;
    std::vector<irr::gui::IGUIElement*> menu_;
    std::vector<irr::gui::IGUIElement*> options_;
    std::vector<irr::gui::IGUIElement*> sheetButtons_;
    std::vector<irr::scene::ISceneNode*> sheetTexts_;
    bool onTitle_ = false;
    irr::u32 blinkStart_ = 0;
};
