/*
 * Builds the ten rows of the character sheet from the character's current values, each at a fixed
 * height on the text plane.
 */
#include "gui/sheet_rows.h"

#include "gui/gui_ids.h"

using irr::core::stringw;

namespace {

// Two numbers with a separator between them; for example, joined(7, L" / ", 10) gives "7 / 10".
stringw joined(int first, const wchar_t* separator, int second) {
    stringw text(first);
    text += separator;
    text += stringw(second);
    return text;
}

// The height of the row `index` places below the top one.
irr::f32 rowY(int index) { return SheetTopRowY - SheetRowStep * static_cast<irr::f32>(index); }

}  // namespace

SheetRows sheetRows(const Character& c) {
    // Row i stands at 520 - 80 × i, so Brawn is at 520 and Unspent Points, the tenth row, is at
    // -200. Hit points show what is left after the damage taken, over the maximum.
    return {{
        {L"Brawn:", rowY(0), stringw(c.getBrawn()), GuiIdBrawnMinus},
        {L"Agility:", rowY(1), stringw(c.getAgility()), GuiIdAgilityMinus},
        {L"Brains:", rowY(2), stringw(c.getBrains()), GuiIdBrainsMinus},
        {L"Stamina:", rowY(3), stringw(c.getStamina()), GuiIdStaminaMinus},
        {L"Hit Points:", rowY(4), joined(c.getHitPoints() - c.getDamageTaken(), L" / ", c.getHitPoints()),
         GuiIdNone},
        {L"Action Points:", rowY(5), joined(c.getActionPoints(), L" / ", c.getMaxActionPoints()), GuiIdNone},
        {L"Defense:", rowY(6), stringw(c.getDefense()), GuiIdNone},
        // A weapon outside the table shows a word rather than reading past it.
        {L"Weapon:", rowY(7), stringw(weaponName(c.getWeapon())), GuiIdNone},
        {L"Damage:", rowY(8), joined(c.getDamageMin(), L" - ", c.getDamageMax()), GuiIdNone},
        {L"Unspent Points:", rowY(9), stringw(c.getUnspentPoints()), GuiIdNone},
    }};
}
