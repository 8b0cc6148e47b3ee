/*
 * Formats a character's stat record as the ten sheet value strings, with hit points shown as
 * remaining over maximum: 10 hit points with 3 damage taken gives "7 / 10".
 */
#include "sheet_texts.h"

using irr::core::stringw;

namespace {

// Writes the first number, the separator, then the second: 1, " - ", 3 gives "1 - 3".
stringw joined(int first, const wchar_t* separator, int second) {
    stringw text(first);
    text += separator;
    text += stringw(second);
    return text;
}

}  // namespace

std::array<stringw, SheetRowCount> sheetValueTexts(const Character& c) {
    return {
        stringw(c.getBrawn()),
        stringw(c.getAgility()),
        stringw(c.getBrains()),
        stringw(c.getStamina()),
        joined(c.getHitPoints() - c.getDamageTaken(), L" / ", c.getHitPoints()),
        joined(c.getActionPoints(), L" / ", c.getMaxActionPoints()),
        stringw(c.getDefense()),
        // A weapon outside the table shows a word rather than reading past it.
        stringw(weaponName(c.getWeapon())),
        joined(c.getDamageMin(), L" - ", c.getDamageMax()),
        stringw(c.getUnspentPoints()),
    };
}
