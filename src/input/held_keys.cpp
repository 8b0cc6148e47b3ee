/*
 * Keeps each holder's key in holds, and each repeating key that is down, with its next repeat
 * time, in repeating; a key counts as down while any hold names it. press and release send a
 * KeyChange only for a key's first hold and its last release. stopRepeatsOfKeysUp drops the repeat
 * entries whose key no longer has a hold.
 */
#include "input/held_keys.h"

#include <algorithm>

using namespace irr;

bool HeldKeys::isDown(EKEY_CODE key) const {
    return std::any_of(holds.begin(), holds.end(), [key](const Hold& hold) { return hold.key == key; });
}

void HeldKeys::press(Holder holder, EKEY_CODE key, bool repeats, Clock::time_point now,
                     std::vector<KeyChange>& out) {
    // A holder already pressing is ignored, so a second down of the same control adds no second
    // hold.
    if (std::any_of(holds.begin(), holds.end(), [&](const Hold& hold) { return hold.holder == holder; })) {
        return;
    }
    const bool wasDown = isDown(key);
    holds.push_back({holder, key});
    // If A and Start both hold Space, Start's press adds a hold but sends nothing, and Space goes
    // up only when both let go.
    if (wasDown) {
        return;
    }
    out.push_back({key, true});
    if (repeats) {
        repeating.push_back({key, now + std::chrono::milliseconds(repeat.delayMs)});
    }
}

void HeldKeys::release(Holder holder, std::vector<KeyChange>& out) {
    const auto hold =
        std::find_if(holds.begin(), holds.end(), [&](const Hold& held) { return held.holder == holder; });
    if (hold == holds.end()) {
        return;
    }
    const EKEY_CODE key = hold->key;
    holds.erase(hold);
    if (!isDown(key)) {
        out.push_back({key, false});
        stopRepeatsOfKeysUp();
    }
}

void HeldKeys::repeatDue(Clock::time_point now, std::vector<KeyChange>& out) {
    for (Repeating& key : repeating) {
        if (now >= key.next) {
            out.push_back({key.key, true});
            // Counting from now, not from key.next, means a call 300 ms late sends one press, not
            // several.
            key.next = now + std::chrono::milliseconds(repeat.intervalMs);
        }
    }
}

std::optional<HeldKeys::Clock::time_point> HeldKeys::nextRepeat() const {
    std::optional<Clock::time_point> next;
    for (const Repeating& key : repeating) {
        if (!next || key.next < *next) {
            next = key.next;
        }
    }
    return next;
}

void HeldKeys::forgetPad(int pad) {
    holds.erase(
        std::remove_if(holds.begin(), holds.end(), [pad](const Hold& hold) { return hold.holder.pad == pad; }),
        holds.end());
    stopRepeatsOfKeysUp();
}

void HeldKeys::forgetAll() {
    holds.clear();
    repeating.clear();
}

void HeldKeys::stopRepeatsOfKeysUp() {
    repeating.erase(std::remove_if(repeating.begin(), repeating.end(),
                                   [this](const Repeating& key) { return !isDown(key.key); }),
                    repeating.end());
}
