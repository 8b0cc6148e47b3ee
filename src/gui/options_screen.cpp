#include "gui/options_screen.h"

#include "gui/control_layout.h"
#include "gui/gui_ids.h"
#include "gui/input_events.h"
#include "gui/screen_images.h"
#include "gui/screen_layout.h"
#include "gui/stage.h"

using namespace irr;

namespace {

const wchar_t* const MusicOnCaption = L"Music On";

}  // namespace

// The options share the menu's image.
const char* OptionsScreen::image() const { return MenuImage; }

// The tick square grows with the screen width; the box is widened where
// square, gap and caption would not fit, so the caption is never cut.
core::recti OptionsScreen::musicBox(const Stage& stage) const {
    const s32 captionWidth = static_cast<s32>(stage.font()->getDimension(MusicOnCaption).Width);
    const s32 contentWidth = stage.layout().checkBoxWidth + static_cast<s32>(stage.letterX().Width) + captionWidth;
    return widenedToFit(stage.controlBox(MusicOnY), contentWidth);
}

void OptionsScreen::layOut(const Stage& stage) {
    if (doneButton) {
        doneButton->setRelativePosition(stage.controlBox(DoneY));
        musicCheckBox->setRelativePosition(musicBox(stage));
        return;
    }
    doneButton = stage.addButton(stage.controlBox(DoneY), GuiIdDone, L"Done");
    registry.insert(GuiIdDone, doneButton);
    // Ticked, because the music plays from start-up.
    musicCheckBox = stage.gui()->addCheckBox(true, musicBox(stage), nullptr, GuiIdMusicOn, MusicOnCaption);
    musicCheckBox->setVisible(false);
    registry.insert(GuiIdMusicOn, musicCheckBox);
    ring.setOrder({musicCheckBox, doneButton});
}

void OptionsScreen::showControls(bool visible) {
    musicCheckBox->setVisible(visible);
    doneButton->setVisible(visible);
}

Reaction OptionsScreen::onEvent(const SEvent& event) {
    Reaction reaction;
    if (ring.onKey(event)) {
        reaction.consumed = true;
    } else if (clickedButtonId(event) == GuiIdDone || isKeyRelease(event, KEY_ESCAPE)) {
        reaction.consumed = true;
        reaction.next = ScreenMenu;
    } else if (isGuiEvent(event, gui::EGET_CHECKBOX_CHANGED) && event.GUIEvent.Caller == musicCheckBox) {
        reaction.consumed = true;
        reaction.musicOn = musicCheckBox->isChecked();
    }
    return reaction;
}
