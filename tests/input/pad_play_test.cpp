// The whole game on the null device played by a virtual pad through SDL's
// real controller path: every screen with the buttons and directions that
// act there and those that must not; a pad plugged in before the start and
// one plugged in later.
#include <gtest/gtest.h>

#include <chrono>

#include "gui/gui_ids.h"
#include "null_game.h"
#include "virtual_pad.h"

using namespace irr;
using Clock = std::chrono::steady_clock;

namespace {

class PadPlay : public testing::Test {
protected:
    // Turns the game's loop for `ms`, then once more: pad input set before
    // the call has been read and acted on.
    void turnsFor(NullGame& game, int ms) {
        const Clock::time_point end = Clock::now() + std::chrono::milliseconds(ms);
        while (Clock::now() < end) {
            game.turns(1);
        }
        game.turns(1);
    }
    // A tap, well under the key repeat's delay.
    void tap(NullGame& game, VirtualPad& pad, SDL_GameControllerButton button) {
        pad.set(button, true);
        turnsFor(game, 40);
        pad.set(button, false);
        turnsFor(game, 40);
    }
    void push(NullGame& game, VirtualPad& pad, SDL_GameControllerAxis axis, Sint16 value) {
        pad.set(axis, value);
        turnsFor(game, 40);
        pad.set(axis, 0);
        turnsFor(game, 40);
    }
    bool opened(NullGame& game, const VirtualPad& pad) {
        const Clock::time_point end = Clock::now() + std::chrono::seconds(5);
        while (!pad.openedAsController() && Clock::now() < end) {
            game.turns(1);
        }
        return pad.openedAsController();
    }
    gui::IGUIElement* focus(const NullGame& game) const { return game.device->getGUIEnvironment()->getFocus(); }
    bool ticked(const NullGame& game) const {
        return static_cast<gui::IGUICheckBox*>(game.element(GuiIdMusicOn))->isChecked();
    }
};

}  // namespace

TEST_F(PadPlay, APadPluggedInAtTheStartWalksEveryScreen) {
    ASSERT_TRUE(startControllersFirst()) << SDL_GetError();
    VirtualPad pad;
    ASSERT_TRUE(pad.plugged()) << SDL_GetError();
    NullGame game(1920, 1200);
    ASSERT_TRUE(opened(game, pad));
    ASSERT_TRUE(game.waitForTitle());

    // The title: only A and Start leave it, as only Space does.
    for (SDL_GameControllerButton button :
         {SDL_CONTROLLER_BUTTON_B, SDL_CONTROLLER_BUTTON_X, SDL_CONTROLLER_BUTTON_Y, SDL_CONTROLLER_BUTTON_BACK,
          SDL_CONTROLLER_BUTTON_DPAD_DOWN}) {
        tap(game, pad, button);
        ASSERT_EQ(game.screen(), ScreenTitle) << SDL_GameControllerGetStringForButton(button);
    }
    tap(game, pad, SDL_CONTROLLER_BUTTON_A);
    ASSERT_EQ(game.screen(), ScreenMenu);
    EXPECT_EQ(focus(game), nullptr) << "A on the title left a control framed";

    // The menu: B does nothing; the D-pad and the stick walk past the
    // greyed Resume; left and right do nothing; A presses.
    tap(game, pad, SDL_CONTROLLER_BUTTON_B);
    EXPECT_EQ(game.screen(), ScreenMenu);
    tap(game, pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    EXPECT_EQ(focus(game), game.element(GuiIdStart));
    tap(game, pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    EXPECT_EQ(focus(game), game.element(GuiIdOptions));
    tap(game, pad, SDL_CONTROLLER_BUTTON_DPAD_UP);
    EXPECT_EQ(focus(game), game.element(GuiIdStart));
    tap(game, pad, SDL_CONTROLLER_BUTTON_DPAD_LEFT);
    tap(game, pad, SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    EXPECT_EQ(focus(game), game.element(GuiIdStart));
    push(game, pad, SDL_CONTROLLER_AXIS_LEFTY, -32768);
    EXPECT_EQ(focus(game), game.element(GuiIdExit)) << "the stick up from Start wraps to Exit";
    push(game, pad, SDL_CONTROLLER_AXIS_LEFTY, 6000);
    EXPECT_EQ(focus(game), game.element(GuiIdExit)) << "the stick moved inside its dead zone";
    push(game, pad, SDL_CONTROLLER_AXIS_LEFTY, -32768);
    ASSERT_EQ(focus(game), game.element(GuiIdOptions));
    tap(game, pad, SDL_CONTROLLER_BUTTON_A);
    ASSERT_EQ(game.screen(), ScreenOptions);

    // The options: the pad walks, A ticks, B goes back.
    tap(game, pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    ASSERT_EQ(focus(game), game.element(GuiIdMusicOn));
    tap(game, pad, SDL_CONTROLLER_BUTTON_A);
    EXPECT_FALSE(ticked(game));
    EXPECT_EQ(game.screen(), ScreenOptions);
    tap(game, pad, SDL_CONTROLLER_BUTTON_B);
    ASSERT_EQ(game.screen(), ScreenMenu);

    // The sheet: its buttons stay inert and out of the walk; B goes back.
    tap(game, pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    ASSERT_EQ(focus(game), game.element(GuiIdStart));
    tap(game, pad, SDL_CONTROLLER_BUTTON_START);
    ASSERT_EQ(game.screen(), ScreenCharacterSheet);
    for (SDL_GameControllerButton button : {SDL_CONTROLLER_BUTTON_DPAD_DOWN, SDL_CONTROLLER_BUTTON_DPAD_UP,
                                            SDL_CONTROLLER_BUTTON_A, SDL_CONTROLLER_BUTTON_START}) {
        tap(game, pad, button);
        EXPECT_EQ(game.screen(), ScreenCharacterSheet) << SDL_GameControllerGetStringForButton(button);
    }
    tap(game, pad, SDL_CONTROLLER_BUTTON_B);
    EXPECT_EQ(game.screen(), ScreenMenu);
}

TEST_F(PadPlay, APadPluggedInLaterPlaysAndOneUnpluggedIsLetGo) {
    NullGame game(1024, 768);
    ASSERT_TRUE(game.waitForTitle());
    VirtualPad first("first pad");
    ASSERT_TRUE(opened(game, first));
    tap(game, first, SDL_CONTROLLER_BUTTON_START);
    ASSERT_EQ(game.screen(), ScreenMenu);

    testing::internal::CaptureStdout();
    first.set(SDL_CONTROLLER_BUTTON_DPAD_DOWN, true);
    turnsFor(game, 40);
    first.unplug();
    turnsFor(game, 40);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(focus(game), game.element(GuiIdStart));

    VirtualPad second("second pad");
    ASSERT_TRUE(opened(game, second));
    tap(game, second, SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    EXPECT_EQ(focus(game), game.element(GuiIdOptions)) << "the first pad's Down still held, or the second unheard";
}
