// The title prompt, the main menu and the options panel. Each control is
// centred on a point of the text plane projected through the camera and
// sized from the font's "X", so the layout follows the display class.
#include "gui/control_layout.h"
#include "gui/game_colours.h"
#include "gui/gui_ids.h"
#include "gui/screen_gui.h"

using namespace irr;

const wchar_t* const PromptCaption = L"Click the screen or press the spacebar to continue";

namespace {

const wchar_t* const MusicOnCaption = L"Music On";

}  // namespace

void ScreenGui::createPrompt() {
    promptText = addText(PromptCaption, PromptYellow, 0.0f, PromptY);
    promptText->setVisible(false);
    blinkNode = promptText;
    promptDismissed = false;
}

void ScreenGui::createMenu() {
    const core::dimension2du letterX = font->getDimension(L"X");
    const auto box = [&](f32 y) { return controlRect(letterX, project(onTextPlane(0.0f, y))); };
    startButton = addButton(box(StartY), GuiIdStart, L"Start");
    resumeButton = addButton(box(ResumeY), GuiIdResume, L"Resume");
    // There is no game to resume yet: shown greyed, never clickable.
    resumeButton->setEnabled(false);
    resumeButton->setTabStop(false);
    optionsButton = addButton(box(OptionsY), GuiIdOptions, L"Options");
    exitButton = addButton(box(ExitY), GuiIdExit, L"Exit");
    hideMenu();
}

void ScreenGui::createOptions() {
    const core::dimension2du letterX = font->getDimension(L"X");
    doneButton = addButton(controlRect(letterX, project(onTextPlane(0.0f, DoneY))), GuiIdDone, L"Done");
    // The tick square grows with the screen width; the box is widened where
    // square, gap and caption would not fit, so the caption is never cut.
    const s32 captionWidth = static_cast<s32>(font->getDimension(MusicOnCaption).Width);
    const s32 contentWidth =
        skin->getSize(gui::EGDS_CHECK_BOX_WIDTH) + static_cast<s32>(letterX.Width) + captionWidth;
    const core::recti box = widenedToFit(controlRect(letterX, project(onTextPlane(0.0f, MusicOnY))), contentWidth);
    // Ticked, because the music plays from start-up.
    musicCheckBox = guiEnv->addCheckBox(true, box, nullptr, GuiIdMusicOn, MusicOnCaption);
    registerElement(GuiIdMusicOn, musicCheckBox);
    hideOptions();
}

void ScreenGui::showMenu() { setMenuVisible(true); }

void ScreenGui::hideMenu() { setMenuVisible(false); }

void ScreenGui::setMenuVisible(bool visible) {
    exitButton->setVisible(visible);
    optionsButton->setVisible(visible);
    resumeButton->setVisible(visible);
    startButton->setVisible(visible);
}

void ScreenGui::retirePrompt() {
    if (!promptDismissed) {
        blinkNode = nullptr;
        promptText->setVisible(false);
        promptDismissed = true;
    }
}

void ScreenGui::showOptions() { setOptionsVisible(true); }

void ScreenGui::hideOptions() { setOptionsVisible(false); }

void ScreenGui::setOptionsVisible(bool visible) {
    musicCheckBox->setVisible(visible);
    doneButton->setVisible(visible);
}
