#pragma once

#include <irrTypes.h>

// What the application's one timer does when it expires.
enum TimerEvent : irr::u32 {
    TimerNone = 0,
    TimerBlink = 1,
    TimerSplashEnd = 2,
};

// True once strictly more than `duration` ms have passed since `start`.
// Unsigned arithmetic keeps this right across the 2^32 wrap of the clock.
inline bool timerHasExpired(irr::u32 now, irr::u32 start, irr::u32 duration) {
    return static_cast<irr::u32>(now - start) > duration;
}
