#pragma once

#include <optional>

// How long the main loop may sleep before its next turn, in milliseconds,
// given what is due next: the timer (milliseconds until it fires), a frame
// (milliseconds until the pacer allows it) and the input that has nothing
// to wake the loop with (the pads). Nothing due: -1, sleep until an event
// wakes the loop. A still screen thus costs nothing.
inline int turnWaitMs(std::optional<long> timerMs, std::optional<long> frameMs,
                      std::optional<long> inputMs = std::nullopt) {
    long wait = -1;
    for (const std::optional<long>& due : {timerMs, frameMs, inputMs}) {
        if (due) {
            const long ms = *due < 0 ? 0 : *due;
            wait = wait < 0 ? ms : (ms < wait ? ms : wait);
        }
    }
    return static_cast<int>(wait);
}
