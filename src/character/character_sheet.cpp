// The character sheet: ten rows of a brown label and a black value, read
// from the character once when built, and a "+" and "-" button beside each
// attribute. The buttons are shown but nothing acts on them yet.
#include "character.h"
#include "control_layout.h"
#include "display_geometry.h"
#include "gui_ids.h"
#include "screen_gui.h"
#include "sheet_texts.h"

using namespace irr;

namespace {

// The colours are ARGB with alpha 0xff, so both are fully opaque; labels sit at x -750 and their
// values 250 units to the right.
const video::SColor LabelColour(0xff73472f);
const video::SColor ValueColour(0xff000000);
const f32 LabelX = -750.0f;
const f32 ValueX = -500.0f;

// Row heights on the text plane, top to bottom, 80 units apart.
enum SheetRowY : s32 {
    BrawnRowY = 520,
    AgilityRowY = 440,
    BrainsRowY = 360,
    StaminaRowY = 280,
    HitPointsRowY = 200,
    ActionPointsRowY = 120,
    DefenseRowY = 40,
    WeaponRowY = -40,
    DamageRowY = -120,
    UnspentPointsRowY = -200,
};

}  // namespace

// Each sheet text is a scene node with no parent and id -1, placed textDepth beyond
// TextPlaneDistance along z, at the given x and row y.
scene::ITextSceneNode* ScreenGui::addSheetText(const core::stringw& text, video::SColor colour, f32 x, f32 y) {
    return sceneManager->addTextSceneNode(font, text.c_str(), colour, nullptr,
                                          core::vector3df(x, y, TextPlaneDistance + textDepth), -1);
}

void ScreenGui::buildCharacterSheet() {
    // Measured once and passed to every point-button pair, so all four pairs are laid out from the
    // same letter size.
    const core::dimension2du letterX = font->getDimension(L"X");

    const auto label = [&](const wchar_t* text, s32 y) { return addSheetText(text, LabelColour, LabelX, y); };
    brawnLabelNode = label(L"Brawn:", BrawnRowY);
    agilityLabelNode = label(L"Agility:", AgilityRowY);
    brainsLabelNode = label(L"Brains:", BrainsRowY);
    staminaLabelNode = label(L"Stamina:", StaminaRowY);
    hitPointsLabelNode = label(L"Hit Points:", HitPointsRowY);
    actionPointsLabelNode = label(L"Action Points:", ActionPointsRowY);
    defenseLabelNode = label(L"Defense:", DefenseRowY);
    damageLabelNode = label(L"Damage:", DamageRowY);
    weaponLabelNode = label(L"Weapon:", WeaponRowY);
    unspentPointsLabelNode = label(L"Unspent Points:", UnspentPointsRowY);

    // Every value is read once, now: the sheet shows the record as it is
    // when the game starts.
    const auto texts = sheetValueTexts(*character);
    hitPointsText = texts[4];
    actionPointsText = texts[5];
    damageText = texts[8];
    const auto value = [&](const core::stringw& text, s32 y) { return addSheetText(text, ValueColour, ValueX, y); };
    brawnValueNode = value(texts[0], BrawnRowY);
    agilityValueNode = value(texts[1], AgilityRowY);
    brainsValueNode = value(texts[2], BrainsRowY);
    staminaValueNode = value(texts[3], StaminaRowY);
    hitPointsValueNode = value(hitPointsText, HitPointsRowY);
    actionPointsValueNode = value(actionPointsText, ActionPointsRowY);
    defenseValueNode = value(texts[6], DefenseRowY);
    weaponValueNode = value(texts[7], WeaponRowY);
    damageValueNode = value(damageText, DamageRowY);
    unspentPointsValueNode = value(texts[9], UnspentPointsRowY);

    // Only the four attributes get buttons. These calls must come after the value nodes exist,
    // because the buttons are laid out from those nodes' positions; the id passed is the minus id,
    // and each plus takes the next one.
    addPointButtons(brawnValueNode, letterX, GuiIdBrawnMinus, brawnMinusButton, brawnPlusButton);
    addPointButtons(agilityValueNode, letterX, GuiIdAgilityMinus, agilityMinusButton, agilityPlusButton);
    addPointButtons(brainsValueNode, letterX, GuiIdBrainsMinus, brainsMinusButton, brainsPlusButton);
    addPointButtons(staminaValueNode, letterX, GuiIdStaminaMinus, staminaMinusButton, staminaPlusButton);

    // The sheet is built hidden; showCharacterSheet reveals it.
    hideCharacterSheet();
}

// The "+" (id minusId + 1) and then the "-" (minusId) right of a value.
void ScreenGui::addPointButtons(scene::ITextSceneNode* valueNode, const core::dimension2du& letterX, s32 minusId,
                                gui::IGUIButton*& minusButton, gui::IGUIButton*& plusButton) {
    // Projects the value text's 3D position with the scene's active camera, since no camera is
    // passed. The buttons are fixed screen rectangles from this moment, so a later camera or
    // window change does not move them.
    const core::position2di value =
        sceneManager->getSceneCollisionManager()->getScreenCoordinatesFrom3DPosition(valueNode->getPosition(),
                                                                                     nullptr, false);
    const PointButtonRects rects = pointButtonRects(letterX, value);
    plusButton = guiEnv->addButton(rects.plus, nullptr, minusId + 1, L"+", nullptr);
    registerElement(minusId + 1, plusButton);
    minusButton = guiEnv->addButton(rects.minus, nullptr, minusId, L"-", nullptr);
    registerElement(minusId, minusButton);
}

// Shows every label, value and button. The value texts are not rebuilt here, so they still read as
// they did when the sheet was built.
void ScreenGui::showCharacterSheet() {
    for (scene::ITextSceneNode* node : getSheetValueNodes()) {
        node->setVisible(true);
    }
    for (scene::ITextSceneNode* node : getSheetLabelNodes()) {
        node->setVisible(true);
    }
    for (gui::IGUIButton* button : getPointButtons()) {
        button->setVisible(true);
    }
}

void ScreenGui::hideCharacterSheet() {
    for (gui::IGUIButton* button : getPointButtons()) {
        button->setVisible(false);
    }
    for (scene::ITextSceneNode* node : getSheetValueNodes()) {
        node->setVisible(false);
    }
    for (scene::ITextSceneNode* node : getSheetLabelNodes()) {
        node->setVisible(false);
    }
}
