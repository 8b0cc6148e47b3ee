#pragma once

#include <irrlicht.h>

#include "gui/one_shot_timer.h"
#include "gui/screen.h"

// The title prompt's text.
extern const wchar_t* const PromptCaption;

// The title: its image with a yellow prompt that blinks, hidden for the
// first half second and then every other half second, until the player
// clicks or lets go of Space. The prompt is retired when the title is left,
// which is for good: no screen leads back here.
class TitleScreen : public Screen {
public:
    const char* image() const override;
    void layOut(const Stage& stage) override;
    void enter(irr::u32 now) override;
    void leave() override;
    // A left button or Space let go: on to the menu. Nothing else reaches
    // the controls from here.
    Reaction onEvent(const irr::SEvent& event) override;
    std::optional<irr::u32> msUntilTimer(irr::u32 now) const override;
    // The blink: the prompt flips, and the next half second counts from now.
    Reaction onTimer(irr::u32 now) override;

    // The prompt shown or hidden: nothing else on the title changes.
    std::optional<int> keptPicture() const override { return promptShown ? 1 : 0; }

    // Flips the prompt; nothing once it is retired.
    void toggleBlink();

private:
    irr::scene::ITextSceneNode* promptText = nullptr;
    bool promptShown = false;
    bool promptDismissed = false;
    OneShotTimer blink;
};
