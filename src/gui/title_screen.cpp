/*
 * Runs the title screen. layOut places the prompt and keeps its current visibility. enter starts a
 * half-second one-shot timer, and each onTimer flips the prompt and restarts the timer, so the
 * loop must wait as msUntilTimer says. A left-button or Space release asks for the menu. leave
 * stops the timer and marks the prompt dismissed, after which toggleBlink does nothing.
 */
#include "gui/title_screen.h"

#include "gui/game_colours.h"
#include "gui/input_events.h"
#include "gui/screen_images.h"
#include "gui/screen_layout.h"
#include "gui/stage.h"

using namespace irr;

const wchar_t* const PromptCaption = L"Click the screen or press the spacebar to continue";

namespace {

const u32 BlinkHalfPeriodMs = 500;

}  // namespace

const char* TitleScreen::image() const { return TitleImage; }

void TitleScreen::layOut(const Stage& stage) {
    promptText = placeText(promptText, stage, PromptCaption, PromptYellow, 0.0f, PromptY);
    promptText->setVisible(promptShown);
}

void TitleScreen::enter(u32 now) { blink.start(now, BlinkHalfPeriodMs, TimerBlink); }

void TitleScreen::leave() {
    blink.stop();
    promptShown = false;
    promptDismissed = true;
    if (promptText) {
        promptText->setVisible(false);
    }
}

Reaction TitleScreen::onEvent(const SEvent& event) {
    Reaction reaction;
    if (isLeftButtonRelease(event) || isKeyRelease(event, KEY_SPACE)) {
        reaction.consumed = true;
        reaction.next = ScreenMenu;
    }
    return reaction;
}

std::optional<u32> TitleScreen::msUntilTimer(u32 now) const {
    // None once leave has stopped the blink, so the loop waits on no title timer.
    return blink.isRunning() ? std::optional<u32>(blink.msUntilExpiry(now)) : std::nullopt;
}

Reaction TitleScreen::onTimer(u32 now) {
    toggleBlink();
    blink.start(now, BlinkHalfPeriodMs, TimerBlink);
    return {};
}

void TitleScreen::toggleBlink() {
    if (promptDismissed || !promptText) {
        return;
    }
    promptShown = !promptShown;
    promptText->setVisible(promptShown);
}
