#pragma once

#include <irrlicht.h>

#include <array>

#include "character/character.h"
#include "gui/screen_layout.h"

// One row of the character sheet: its caption, its height on the text plane,
// the value it shows, and the id of its "-" point button (the "+" has the
// next id); rows without point buttons have GuiIdNone.
struct SheetRow {
    const wchar_t* caption;
    irr::f32 y;
    irr::core::stringw value;
    irr::s32 minusButtonId;
};

using SheetRows = std::array<SheetRow, SheetRowCount>;

// The ten rows of the sheet, top to bottom, showing `character` as it is now:
// Brawn, Agility, Brains, Stamina (each with point buttons), Hit Points
// ("current / max"), Action Points ("current / max"), Defense, Weapon,
// Damage ("min - max") and Unspent Points.
SheetRows sheetRows(const Character& character);
