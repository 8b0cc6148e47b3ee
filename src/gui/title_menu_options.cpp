// The title prompt, the main menu and the options panel. Each control is
// centred on a point of the text plane projected through the camera and
// sized from the font's "X", so the layout follows the display class.
#include "screen_gui.h"

#include "control_layout.h"
#include "display_geometry.h"
#include "gui_ids.h"

using namespace irr;

namespace {

const wchar_t* const PromptCaption = L"Click the screen or press the spacebar to continue";
const wchar_t* const MusicOnCaption = L"Music On";
const video::SColor PromptColour(0xffffff00);
const f32 PromptY = -150.0f;
const f32 StartY = 240.0f;
const f32 ResumeY = 80.0f;
const f32 OptionsY = -80.0f;
const f32 ExitY = -240.0f;
const f32 MusicOnY = 0.0f;
const f32 DoneY = -320.0f;

}  // namespace

void ScreenGui::createPrompt() {
    promptText = sceneManager->addTextSceneNode(font, PromptCaption, PromptColour, nullptr,
                                                core::vector3df(0.0f, PromptY, TextPlaneDistance + textDepth), -1);
    promptText->setVisible(false);
    blinkNode = promptText;
    promptDismissed = false;
}

void ScreenGui::createMenu() {
    const core::dimension2du letterX = font->getDimension(L"X");
    startButton = addButton(StartY, GuiIdStart, L"Start", letterX);
    resumeButton = addButton(ResumeY, GuiIdResume, L"Resume", letterX);
    // There is no game to resume yet: shown greyed, never clickable.
    resumeButton->setEnabled(false);
    optionsButton = addButton(OptionsY, GuiIdOptions, L"Options", letterX);
    exitButton = addButton(ExitY, GuiIdExit, L"Exit", letterX);
    hideMenu();
}

void ScreenGui::createOptions() {
    const core::dimension2du letterX = font->getDimension(L"X");
    doneButton = addButton(DoneY, GuiIdDone, L"Done", letterX);
    // The tick square grows with the screen width; the box is widened where
    // square, gap and caption would not fit, so the caption is never cut.
    const s32 captionWidth = static_cast<s32>(font->getDimension(MusicOnCaption).Width);
    const s32 contentWidth = skin->getSize(gui::EGDS_CHECK_BOX_WIDTH) + static_cast<s32>(letterX.Width) + captionWidth;
    const core::recti box = widenedToFit(controlRect(letterX, projectAnchor(MusicOnY)), contentWidth);
    // Ticked, because the music plays from start-up.
    musicCheckBox = guiEnv->addCheckBox(true, box, nullptr, GuiIdMusicOn, MusicOnCaption);
    registerElement(GuiIdMusicOn, musicCheckBox);
    hideOptions();
}

void ScreenGui::showMenu() {
    exitButton->setVisible(true);
    optionsButton->setVisible(true);
    resumeButton->setVisible(true);
    startButton->setVisible(true);
    // The prompt belongs to the title screen, which never comes back.
    if (!promptDismissed) {
        blinkNode = nullptr;
        promptText->setVisible(false);
        promptDismissed = true;
    }
}

void ScreenGui::hideMenu() {
    exitButton->setVisible(false);
    optionsButton->setVisible(false);
    resumeButton->setVisible(false);
    startButton->setVisible(false);
}

void ScreenGui::showOptions() {
    musicCheckBox->setVisible(true);
    doneButton->setVisible(true);
}

void ScreenGui::hideOptions() {
    musicCheckBox->setVisible(false);
    doneButton->setVisible(false);
}
