// The keys the pads hold, at exact instants: who holds a key, when it goes
// up, and when a held key repeats. The stick's zone as a table.
#include <gtest/gtest.h>

#include "input/held_keys.h"
#include "input/stick_zone.h"

using namespace irr;
using Clock = HeldKeys::Clock;
using std::chrono::milliseconds;

namespace {

// Every instant in these cases is T0 plus some milliseconds, so a case's times read as offsets
// from the press.
const Clock::time_point T0 = Clock::time_point() + std::chrono::hours(1);
// The first number is the pad: forgetPad(1) drops PadA and PadDown but not OtherPadDown. PadDown
// and OtherPadDown share the second number yet are separate holders of one key.
const HeldKeys::Holder PadA{1, 0};
const HeldKeys::Holder PadStart{1, 6};
const HeldKeys::Holder OtherPadDown{2, 12};
const HeldKeys::Holder PadDown{1, 12};

}  // namespace

// How a failing case prints its keys.
void PrintTo(const KeyChange& change, std::ostream* out) {
    *out << "{" << change.key << (change.down ? " down}" : " up}");
}

namespace {

// By default the key does not repeat and the press happens at T0.
std::vector<KeyChange> pressed(HeldKeys& keys, HeldKeys::Holder holder, EKEY_CODE key, bool repeats = false,
                               Clock::time_point at = T0) {
    std::vector<KeyChange> out;
    keys.press(holder, key, repeats, at, out);
    return out;
}

std::vector<KeyChange> released(HeldKeys& keys, HeldKeys::Holder holder) {
    std::vector<KeyChange> out;
    keys.release(holder, out);
    return out;
}

// The instant is given as milliseconds after T0.
std::vector<KeyChange> repeatsAt(HeldKeys& keys, int ms) {
    std::vector<KeyChange> out;
    keys.repeatDue(T0 + milliseconds(ms), out);
    return out;
}

const std::vector<KeyChange> None;
const std::vector<KeyChange> SpaceDown{{KEY_SPACE, true}};
const std::vector<KeyChange> SpaceUp{{KEY_SPACE, false}};
const std::vector<KeyChange> DownPress{{KEY_DOWN, true}};
const std::vector<KeyChange> DownUp{{KEY_DOWN, false}};

}  // namespace

TEST(HeldKeys, AKeyGoesDownWithItsFirstHolderAndUpWithItsLast) {
    HeldKeys keys(KeyRepeat{});
    EXPECT_EQ(pressed(keys, PadA, KEY_SPACE), SpaceDown);
    EXPECT_EQ(pressed(keys, PadA, KEY_SPACE), None) << "the same control pressed twice";
    EXPECT_EQ(pressed(keys, PadStart, KEY_SPACE), None) << "Start while A holds Space";
    EXPECT_EQ(released(keys, PadA), None) << "Start still holds Space";
    EXPECT_EQ(released(keys, PadStart), SpaceUp);
    EXPECT_EQ(released(keys, PadStart), None) << "a control let go twice";
    EXPECT_EQ(released(keys, OtherPadDown), None) << "a control that never went down";
}

TEST(HeldKeys, AHeldKeyRepeatsAfterTheDelayThenAtTheRate) {
    HeldKeys keys(KeyRepeat{500, 40});
    pressed(keys, PadA, KEY_SPACE);  // a key that does not repeat
    EXPECT_EQ(keys.nextRepeat(), std::nullopt);
    EXPECT_EQ(pressed(keys, PadDown, KEY_DOWN, true), DownPress);
    ASSERT_EQ(keys.nextRepeat(), T0 + milliseconds(500));

    struct Case {
        int atMs;
        std::vector<KeyChange> sent;
        int nextMs;
    };
    // With a 500 ms delay and 40 ms rate, nothing is sent at 499, and one press at 500 with the
    // next due at 540. A call at 1000 sends only one press, not one per missed period, and the
    // next is 1000 + 40 = 1040.
    const Case cases[] = {
        {499, None, 500},        {500, DownPress, 540},
        {539, None, 540},        {540, DownPress, 580},  // a late call sends one press, and counts on from then
        {1000, DownPress, 1040}, {1039, None, 1040},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(repeatsAt(keys, c.atMs), c.sent) << "at " << c.atMs << " ms";
        EXPECT_EQ(keys.nextRepeat(), T0 + milliseconds(c.nextMs)) << "at " << c.atMs << " ms";
    }
    EXPECT_EQ(released(keys, PadDown), DownUp);
    EXPECT_EQ(keys.nextRepeat(), std::nullopt);
    EXPECT_EQ(repeatsAt(keys, 2000), None);
}

// The second pad's press at 300 ms sends nothing and does not restart the delay. When the first
// holder lets go, the repeat keeps going from 540.
TEST(HeldKeys, AKeyHeldByTwoPadsRepeatsOnceAndStopsWithTheLast) {
    HeldKeys keys(KeyRepeat{500, 40});
    pressed(keys, PadDown, KEY_DOWN, true);
    EXPECT_EQ(pressed(keys, OtherPadDown, KEY_DOWN, true, T0 + milliseconds(300)), None);
    EXPECT_EQ(repeatsAt(keys, 500), DownPress) << "one repeat, on the first holder's time";
    EXPECT_EQ(released(keys, PadDown), None);
    EXPECT_EQ(repeatsAt(keys, 540), DownPress) << "the other pad still holds it";
    EXPECT_EQ(released(keys, OtherPadDown), DownUp);
    EXPECT_EQ(keys.nextRepeat(), std::nullopt);
}

// forgetPad drops pad 1's holds without sending a key-up. Down is still held by pad 2, so it keeps
// repeating. Space had no other holder, so pressing it again counts as a fresh press.
TEST(HeldKeys, WhatIsForgottenGoesUpWithoutARelease) {
    HeldKeys keys(KeyRepeat{500, 40});
    pressed(keys, PadDown, KEY_DOWN, true);
    pressed(keys, OtherPadDown, KEY_DOWN, true);
    pressed(keys, PadA, KEY_SPACE);
    keys.forgetPad(1);
    EXPECT_EQ(released(keys, PadA), None) << "a pulled-out pad's A clicked";
    EXPECT_EQ(repeatsAt(keys, 500), DownPress) << "the other pad's Down stopped repeating";
    EXPECT_EQ(pressed(keys, PadA, KEY_SPACE), SpaceDown) << "the pad plugged in again";

    // forgetAll drops every hold and cancels the pending repeat.
    keys.forgetAll();
    EXPECT_EQ(keys.nextRepeat(), std::nullopt);
    EXPECT_EQ(released(keys, OtherPadDown), None);
    EXPECT_EQ(released(keys, PadA), None);
    EXPECT_EQ(pressed(keys, OtherPadDown, KEY_DOWN, true), DownPress) << "a key forgotten is down no more";
}

TEST(StickZone, HoldsBeyondHalfwayAndLetsGoUnderThreeEighths) {
    struct Case {
        int value;
        bool heldBefore;
        bool holds;
    };
    // The stick holds from 16384 (half of 32768) when free, and stays held down to 12288
    // (three-eighths), so a value like 14000 keeps a held direction without starting a free one.
    // Negative values never hold.
    const Case cases[] = {
        {0, false, false},    {-32768, false, false}, {12000, false, false}, {16383, false, false},
        {16384, false, true}, {32767, false, true},   {16383, true, true},   {12288, true, true},
        {12287, true, false}, {0, true, false},       {-32768, true, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(stickHolds(c.value, c.heldBefore), c.holds) << c.value << (c.heldBefore ? " held" : " free");
    }
}
