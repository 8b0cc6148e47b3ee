#pragma once

#include <irrlicht.h>

#include <array>

#include "character.h"

constexpr std::size_t SheetRowCount = 10;

// The ten value texts of the character sheet, top row first: Brawn, Agility,
// Brains, Stamina, Hit Points ("current / max"), Action Points
// ("current / max"), Defense, Weapon, Damage ("min - max"), Unspent Points.
std::array<irr::core::stringw, SheetRowCount> sheetValueTexts(const Character& character);
