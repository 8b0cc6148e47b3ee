// The pads through SDL's real controller path, on virtual pads: which key
// each button and direction sends, the stick's zone, repeats, two pads, a
// pad pulled out, and input while the game does not have the focus. The
// keys go to a window-less engine device whose receiver records them.
#include <gtest/gtest.h>

#include <thread>

#include "input/game_pads.h"
#include "virtual_pad.h"

using namespace irr;
using Clock = GamePads::Clock;
using std::chrono::milliseconds;

namespace {

struct Key {
    EKEY_CODE key;
    bool down;
    wchar_t character;
    bool operator==(const Key& other) const {
        return key == other.key && down == other.down && character == other.character;
    }
};

std::ostream& operator<<(std::ostream& out, const Key& key) {
    return out << "{" << key.key << (key.down ? " down" : " up") << " '" << static_cast<int>(key.character) << "'}";
}

struct KeyRecorder : IEventReceiver {
    std::vector<Key> keys;
    bool OnEvent(const SEvent& event) override {
        if (event.EventType == EET_KEY_INPUT_EVENT) {
            keys.push_back({event.KeyInput.Key, event.KeyInput.PressedDown, event.KeyInput.Char});
        }
        return true;
    }
    std::vector<Key> take() { return std::exchange(keys, {}); }
};

// What the keyboard sends for these keys, press and release.
std::vector<Key> tap(EKEY_CODE key, wchar_t character = 0) {
    return {{key, true, character}, {key, false, character}};
}

class Pads : public ::testing::Test {
protected:
    Pads() : device(createDevice(video::EDT_NULL)) { device->setEventReceiver(&recorder); }
    ~Pads() override { device->drop(); }

    // Gives the pads their turns, as the game's loop does, for `ms`; the
    // last turn comes after it, so that everything set before the call has
    // been read.
    void turnsFor(int ms) {
        const Clock::time_point end = Clock::now() + milliseconds(ms);
        while (Clock::now() < end) {
            pads.readInput(Clock::now());
            std::this_thread::sleep_for(milliseconds(1));
        }
        pads.readInput(Clock::now());
    }
    // Turns until `pad` is open as the game's controller; false after 5 s.
    bool opened(const VirtualPad& pad) {
        const Clock::time_point end = Clock::now() + std::chrono::seconds(5);
        while (!pad.openedAsController() && Clock::now() < end) {
            turnsFor(5);
        }
        return pad.openedAsController();
    }
    // Turns long enough for any pad input set before to be read: a few of
    // the pads' reads, well under the key repeat's delay.
    void settle() { turnsFor(40); }

    IrrlichtDevice* device;
    KeyRecorder recorder;
    bool focused = true;
    GamePads pads{device, KeyRepeat{}, [this] { return focused; }};
};

}  // namespace

TEST_F(Pads, EachButtonSendsItsKeyOrNothing) {
    VirtualPad pad;
    ASSERT_TRUE(pad.plugged()) << SDL_GetError();
    ASSERT_TRUE(opened(pad));
    EXPECT_EQ(pads.count(), 1u);
    for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b) {
        const auto button = static_cast<SDL_GameControllerButton>(b);
        std::vector<Key> expected;
        switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
        case SDL_CONTROLLER_BUTTON_START:
            expected = tap(KEY_SPACE, L' ');
            break;
        case SDL_CONTROLLER_BUTTON_B:
            expected = tap(KEY_ESCAPE, 0x1B);
            break;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            expected = tap(KEY_UP);
            break;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            expected = tap(KEY_DOWN);
            break;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            expected = tap(KEY_LEFT);
            break;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            expected = tap(KEY_RIGHT);
            break;
        default:
            break;
        }
        pad.set(button, true);
        settle();
        pad.set(button, false);
        settle();
        EXPECT_EQ(recorder.take(), expected) << SDL_GameControllerGetStringForButton(button);
    }
}

TEST_F(Pads, TheLeftStickHoldsADirectionBeyondItsDeadZone) {
    VirtualPad pad;
    ASSERT_TRUE(opened(pad));
    struct Move {
        SDL_GameControllerAxis axis;
        Sint16 value;
        std::vector<Key> keys;
    };
    const Move moves[] = {
        {SDL_CONTROLLER_AXIS_LEFTY, 9000, {}},  // drift, inside the zone
        {SDL_CONTROLLER_AXIS_LEFTY, 20000, {{KEY_DOWN, true, 0}}},
        {SDL_CONTROLLER_AXIS_LEFTY, 14000, {}},  // easing back, still held
        {SDL_CONTROLLER_AXIS_LEFTY, 32767, {}},
        {SDL_CONTROLLER_AXIS_LEFTY, 0, {{KEY_DOWN, false, 0}}},
        {SDL_CONTROLLER_AXIS_LEFTY, -32768, {{KEY_UP, true, 0}}},
        {SDL_CONTROLLER_AXIS_LEFTY, 32767, {{KEY_UP, false, 0}, {KEY_DOWN, true, 0}}},  // flicked through
        {SDL_CONTROLLER_AXIS_LEFTY, 0, {{KEY_DOWN, false, 0}}},
        {SDL_CONTROLLER_AXIS_LEFTX, -20000, {{KEY_LEFT, true, 0}}},
        {SDL_CONTROLLER_AXIS_LEFTX, 20000, {{KEY_LEFT, false, 0}, {KEY_RIGHT, true, 0}}},
        {SDL_CONTROLLER_AXIS_LEFTX, 0, {{KEY_RIGHT, false, 0}}},
        // The right stick and the triggers do nothing.
        {SDL_CONTROLLER_AXIS_RIGHTY, 32767, {}},
        {SDL_CONTROLLER_AXIS_RIGHTX, -32768, {}},
        {SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767, {}},
        {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767, {}},
    };
    for (const Move& move : moves) {
        pad.set(move.axis, move.value);
        settle();
        EXPECT_EQ(recorder.take(), move.keys) << SDL_GameControllerGetStringForAxis(move.axis) << " " << move.value;
    }
}

TEST_F(Pads, AHeldDirectionRepeatsPressesUntilLetGo) {
    VirtualPad pad;
    ASSERT_TRUE(opened(pad));
    pad.set(SDL_CONTROLLER_BUTTON_DPAD_DOWN, true);
    turnsFor(KeyRepeat{}.delayMs + 200);
    std::vector<Key> keys = recorder.take();
    ASSERT_GE(keys.size(), 2u) << "no repeat after the delay";
    for (const Key& key : keys) {
        EXPECT_EQ(key, (Key{KEY_DOWN, true, 0}));
    }
    pad.set(SDL_CONTROLLER_BUTTON_DPAD_DOWN, false);
    settle();
    // A repeat may still come before the release is read.
    keys = recorder.take();
    ASSERT_FALSE(keys.empty());
    EXPECT_EQ(keys.back(), (Key{KEY_DOWN, false, 0}));
    for (size_t i = 0; i + 1 < keys.size(); ++i) {
        EXPECT_EQ(keys[i], (Key{KEY_DOWN, true, 0}));
    }
    turnsFor(200);
    EXPECT_EQ(recorder.take(), std::vector<Key>{}) << "repeats after the release";
}

TEST_F(Pads, TwoPadsBothPlayAndOneUnpluggedIsLetGo) {
    VirtualPad first("first pad");
    VirtualPad second("second pad");
    ASSERT_TRUE(opened(first));
    ASSERT_TRUE(opened(second));
    EXPECT_EQ(pads.count(), 2u);

    first.set(SDL_CONTROLLER_BUTTON_DPAD_DOWN, true);
    settle();
    second.set(SDL_CONTROLLER_BUTTON_DPAD_DOWN, true);
    settle();
    first.set(SDL_CONTROLLER_BUTTON_DPAD_DOWN, false);
    settle();
    EXPECT_EQ(recorder.take(), (std::vector<Key>{{KEY_DOWN, true, 0}})) << "one key, held by both";
    second.set(SDL_CONTROLLER_BUTTON_DPAD_DOWN, false);
    settle();
    EXPECT_EQ(recorder.take(), (std::vector<Key>{{KEY_DOWN, false, 0}}));

    // Pulled out with A held: no release, which would press what A went to.
    testing::internal::CaptureStdout();
    first.set(SDL_CONTROLLER_BUTTON_A, true);
    settle();
    first.unplug();
    settle();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << "a pad pulled out is let go without a word";
    EXPECT_EQ(recorder.take(), (std::vector<Key>{{KEY_SPACE, true, L' '}}));
    EXPECT_EQ(pads.count(), 1u);

    second.set(SDL_CONTROLLER_BUTTON_B, true);
    settle();
    second.set(SDL_CONTROLLER_BUTTON_B, false);
    settle();
    EXPECT_EQ(recorder.take(), tap(KEY_ESCAPE, 0x1B)) << "the pad left in";

    VirtualPad again("plugged in again");
    ASSERT_TRUE(opened(again));
    EXPECT_EQ(pads.count(), 2u);
}

TEST_F(Pads, InputWithoutTheFocusGoesNowhereAndIsForgotten) {
    VirtualPad pad;
    ASSERT_TRUE(opened(pad));
    focused = false;
    pad.set(SDL_CONTROLLER_BUTTON_A, true);
    pad.set(SDL_CONTROLLER_BUTTON_DPAD_DOWN, true);
    turnsFor(KeyRepeat{}.delayMs + 100);
    focused = true;
    pad.set(SDL_CONTROLLER_BUTTON_A, false);
    pad.set(SDL_CONTROLLER_BUTTON_DPAD_DOWN, false);
    settle();
    EXPECT_EQ(recorder.take(), std::vector<Key>{}) << "a press or its release while unfocused";

    // Pressed with the focus, released without it: the press went, the
    // release must not click what it went to; and the repeat stops.
    pad.set(SDL_CONTROLLER_BUTTON_A, true);
    pad.set(SDL_CONTROLLER_BUTTON_DPAD_DOWN, true);
    settle();
    EXPECT_EQ(recorder.take(), (std::vector<Key>{{KEY_SPACE, true, L' '}, {KEY_DOWN, true, 0}}));
    focused = false;
    turnsFor(KeyRepeat{}.delayMs + 100);
    pad.set(SDL_CONTROLLER_BUTTON_A, false);
    pad.set(SDL_CONTROLLER_BUTTON_DPAD_DOWN, false);
    settle();
    focused = true;
    settle();
    EXPECT_EQ(recorder.take(), std::vector<Key>{});
    pad.set(SDL_CONTROLLER_BUTTON_A, true);
    settle();
    EXPECT_EQ(recorder.take(), (std::vector<Key>{{KEY_SPACE, true, L' '}})) << "the pad plays again with the focus";
    pad.set(SDL_CONTROLLER_BUTTON_A, false);
}

// Each read wakes the game: often enough for a press to show within a
// frame and 10 ms while the pad is in use, less often while it rests,
// seldom without one, and never near 1 kHz.
TEST_F(Pads, ReadsOftenWhileAPadIsUsedAndSeldomWithout) {
    Clock::time_point now = Clock::now();
    pads.readInput(now);
    EXPECT_GE(*pads.msUntilNextRead(now), 100) << "without a pad";
    VirtualPad pad;
    ASSERT_TRUE(opened(pad));
    now = Clock::now();
    pads.readInput(now);
    const long resting = *pads.msUntilNextRead(now);
    pad.set(SDL_CONTROLLER_BUTTON_X, true);
    settle();
    now = Clock::now();
    pads.readInput(now);
    const long inUse = *pads.msUntilNextRead(now);
    EXPECT_GT(inUse, 1) << "near 1 kHz";
    EXPECT_LE(inUse, 10) << "a press would wait longer than a frame and 10 ms";
    EXPECT_GT(resting, inUse) << "an untouched pad wakes the game as often as one in use";
    pad.set(SDL_CONTROLLER_BUTTON_X, false);
}

// SDL drops the news of the second pad when the first goes before it is read.
TEST_F(Pads, APadPluggedInAsAnotherGoesIsOpened) {
    auto first = std::make_unique<VirtualPad>("first pad");
    ASSERT_TRUE(opened(*first));
    auto second = std::make_unique<VirtualPad>("second pad");
    first.reset();
    EXPECT_TRUE(opened(*second));
    EXPECT_EQ(pads.count(), 1u);
}
