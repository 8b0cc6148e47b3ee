#pragma once

#include <irrlicht.h>

#include <chrono>
#include <optional>
#include <vector>

#include "common/key_repeat.h"

// A key going down or up, as the keyboard would send it.
struct KeyChange {
    irr::EKEY_CODE key;
    bool down;
    bool operator==(const KeyChange& other) const { return key == other.key && down == other.down; }
};

// The keys that the pads' controls hold down, held the way a keyboard holds
// them: a key goes down when the first control holding it does and up when
// the last one lets go (two pads, or A and Start, may hold the same key);
// while it is down, a key that repeats sends presses as a held key of the
// keyboard does. Time is passed in, so repeats can be tested at exact
// instants.
class HeldKeys {
public:
    using Clock = std::chrono::steady_clock;

    // Which control of which pad holds a key.
    struct Holder {
        int pad;
        int control;
        bool operator==(const Holder& other) const { return pad == other.pad && control == other.control; }
    };

    explicit HeldKeys(KeyRepeat repeat) : repeat(repeat) {}

    // `holder` went down at `now`, holding `key`: the key goes down unless
    // another control holds it already. Nothing if `holder` holds it already.
    void press(Holder holder, irr::EKEY_CODE key, bool repeats, Clock::time_point now, std::vector<KeyChange>& out);
    // `holder` let go: its key goes up if nothing else holds it. Nothing for
    // a holder that holds nothing (forgotten, or never pressed).
    void release(Holder holder, std::vector<KeyChange>& out);
    // The repeated presses due by `now`, one per key: a late call does not
    // catch up with a burst; the next repeat counts from `now`.
    void repeatDue(Clock::time_point now, std::vector<KeyChange>& out);
    // When the next repeat is due; none while no repeating key is down.
    std::optional<Clock::time_point> nextRepeat() const;
    // Forgets what the controls of `pad` hold, sending no release: the pad
    // is gone. A key another pad holds stays down.
    void forgetPad(int pad);
    // Forgets every held key, sending no release (the game lost the focus;
    // a release now would click whatever the press went to).
    void forgetAll();

private:
    struct Hold {
        Holder holder;
        irr::EKEY_CODE key;
    };
    struct Repeating {
        irr::EKEY_CODE key;
        Clock::time_point next;
    };

    bool isDown(irr::EKEY_CODE key) const;
    void stopRepeatsOfKeysUp();

    KeyRepeat repeat;
    std::vector<Hold> holds;
    std::vector<Repeating> repeating;
};
