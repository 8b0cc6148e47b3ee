#include "gui/character_sheet_screen.h"

#include "gui/control_layout.h"
#include "gui/gui_ids.h"
#include "gui/input_events.h"
#include "gui/screen_images.h"
#include "gui/stage.h"

using namespace irr;

namespace {

const video::SColor LabelColour(0xff73472f);
const video::SColor ValueColour(0xff000000);

// The order the labels are made in, which is the order the scene lists
// them: the Damage label comes before the Weapon label above it.
const std::size_t LabelOrder[SheetRowCount] = {0, 1, 2, 3, 4, 5, 6, 8, 7, 9};

}  // namespace

const char* CharacterSheetScreen::image() const { return GameImage; }

void CharacterSheetScreen::layOut(const Stage& stage) {
    // Every value is read once: the sheet shows the record as it is when
    // the game starts.
    if (!rows) {
        rows = sheetRows(character);
    }
    for (const std::size_t i : LabelOrder) {
        sheet[i].label =
            placeText(sheet[i].label, stage, (*rows)[i].caption, LabelColour, SheetLabelX, (*rows)[i].y);
    }
    for (std::size_t i = 0; i < rows->size(); ++i) {
        sheet[i].value =
            placeText(sheet[i].value, stage, (*rows)[i].value.c_str(), ValueColour, SheetValueX, (*rows)[i].y);
    }
    for (std::size_t i = 0; i < rows->size(); ++i) {
        if ((*rows)[i].minusButtonId != GuiIdNone) {
            placePointButtons(stage, sheet[i], (*rows)[i].minusButtonId);
        }
    }
}

// The "+" (id minusId + 1) and then the "-" (minusId) right of the row's value.
void CharacterSheetScreen::placePointButtons(const Stage& stage, SheetLine& line, s32 minusId) {
    const PointButtonRects rects = pointButtonRects(stage.letterX(), stage.project(line.value->getPosition()));
    if (line.plus) {
        line.plus->setRelativePosition(rects.plus);
        line.minus->setRelativePosition(rects.minus);
        return;
    }
    line.plus = stage.addButton(rects.plus, minusId + 1, L"+");
    registry.insert(minusId + 1, line.plus);
    line.minus = stage.addButton(rects.minus, minusId, L"-");
    registry.insert(minusId, line.minus);
    // They do nothing yet, so the keyboard passes them by.
    line.plus->setTabStop(false);
    line.minus->setTabStop(false);
}

// Shown: values, then labels, then the point buttons. Hidden: the point
// buttons first, then values, then labels.
void CharacterSheetScreen::showControls(bool visible) {
    if (visible) {
        setTextsVisible(&SheetLine::value, true);
        setTextsVisible(&SheetLine::label, true);
        setPointButtonsVisible(true);
    } else {
        setPointButtonsVisible(false);
        setTextsVisible(&SheetLine::value, false);
        setTextsVisible(&SheetLine::label, false);
    }
}

void CharacterSheetScreen::setTextsVisible(scene::ITextSceneNode* SheetLine::*text, bool visible) {
    for (SheetLine& line : sheet) {
        (line.*text)->setVisible(visible);
    }
}

// Row by row from the top, "+" before "-".
void CharacterSheetScreen::setPointButtonsVisible(bool visible) {
    for (SheetLine& line : sheet) {
        if (line.plus) {
            line.plus->setVisible(visible);
            line.minus->setVisible(visible);
        }
    }
}

Reaction CharacterSheetScreen::onEvent(const SEvent& event) {
    Reaction reaction;
    if (isKeyRelease(event, KEY_ESCAPE)) {
        reaction.consumed = true;
        reaction.next = ScreenMenu;
    }
    return reaction;
}
