// The character sheet: ten rows of a brown label and a black value, read
// from the character once when built, and a "+" and "-" button beside each
// attribute. The buttons are shown but nothing acts on them yet.
#include "gui/control_layout.h"
#include "gui/gui_ids.h"
#include "gui/screen_gui.h"
#include "gui/sheet_rows.h"

using namespace irr;

namespace {

const video::SColor LabelColour(0xff73472f);
const video::SColor ValueColour(0xff000000);

// The order the labels are made in, which is the order the scene lists
// them: the Damage label comes before the Weapon label above it.
const std::size_t LabelOrder[SheetRowCount] = {0, 1, 2, 3, 4, 5, 6, 8, 7, 9};

}  // namespace

void ScreenGui::buildCharacterSheet() {
    // Every value is read once, now: the sheet shows the record as it is
    // when the game starts.
    const SheetRows rows = sheetRows(*character);
    for (const std::size_t i : LabelOrder) {
        sheet[i].label = addText(rows[i].caption, LabelColour, SheetLabelX, rows[i].y);
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
        sheet[i].value = addText(rows[i].value.c_str(), ValueColour, SheetValueX, rows[i].y);
    }
    const core::dimension2du letterX = font->getDimension(L"X");
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].minusButtonId != GuiIdNone) {
            addPointButtons(sheet[i], rows[i].minusButtonId, letterX);
        }
    }
    hideCharacterSheet();
}

// The "+" (id minusId + 1) and then the "-" (minusId) right of the row's value.
void ScreenGui::addPointButtons(SheetLine& line, s32 minusId, const core::dimension2du& letterX) {
    const PointButtonRects rects = pointButtonRects(letterX, project(line.value->getPosition()));
    line.plus = addButton(rects.plus, minusId + 1, L"+");
    line.minus = addButton(rects.minus, minusId, L"-");
    // They do nothing yet, so the keyboard passes them by.
    line.plus->setTabStop(false);
    line.minus->setTabStop(false);
}

// Values, then labels, then the point buttons.
void ScreenGui::showCharacterSheet() {
    setSheetTextsVisible(&SheetLine::value, true);
    setSheetTextsVisible(&SheetLine::label, true);
    setPointButtonsVisible(true);
}

// The reverse: the point buttons first, then values, then labels.
void ScreenGui::hideCharacterSheet() {
    setPointButtonsVisible(false);
    setSheetTextsVisible(&SheetLine::value, false);
    setSheetTextsVisible(&SheetLine::label, false);
}

void ScreenGui::setSheetTextsVisible(scene::ITextSceneNode* SheetLine::*text, bool visible) {
    for (SheetLine& line : sheet) {
        (line.*text)->setVisible(visible);
    }
}

// Row by row from the top, "+" before "-".
void ScreenGui::setPointButtonsVisible(bool visible) {
    for (SheetLine& line : sheet) {
        if (line.plus) {
            line.plus->setVisible(visible);
            line.minus->setVisible(visible);
        }
    }
}
