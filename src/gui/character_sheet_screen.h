#pragma once

#include <irrlicht.h>

#include <array>
#include <optional>

#include "gui/control_screen.h"
#include "gui/sheet_rows.h"

class Character;

// The character sheet, over the game's image: ten rows of a brown label and
// a black value, read from the character once, when the sheet is first laid
// out, and a "+" and a "-" button beside each attribute. The buttons are
// shown but nothing acts on them yet, so the keyboard passes them by.
// Escape goes back to the menu.
class CharacterSheetScreen : public ControlScreen {
public:
    CharacterSheetScreen(const Character& character, FocusRing ring, ControlRegistry& registry)
        : ControlScreen(ring, registry), character(character) {}

    const char* image() const override;
    void layOut(const Stage& stage) override;
    Reaction onEvent(const irr::SEvent& event) override;

private:
    // The elements of one row; rows without point buttons have none.
    struct SheetLine {
        irr::scene::ITextSceneNode* label = nullptr;
        irr::scene::ITextSceneNode* value = nullptr;
        irr::gui::IGUIButton* plus = nullptr;
        irr::gui::IGUIButton* minus = nullptr;
    };

    void placePointButtons(const Stage& stage, SheetLine& line, irr::s32 minusId);
    void setTextsVisible(irr::scene::ITextSceneNode* SheetLine::*text, bool visible);
    void setPointButtonsVisible(bool visible);
    void showControls(bool visible) override;

    const Character& character;
    std::optional<SheetRows> rows;  // as the record was when first laid out
    std::array<SheetLine, SheetRowCount> sheet;
};
