#pragma once

#include <irrTypes.h>

// What the application's one timer does when it expires.
enum TimerEvent : irr::u32 {
    TimerNone = 0,
    TimerBlink = 1,
    TimerSplashEnd = 2,
};

// A timer that fires once, polled by the main loop. Times are the engine's
// real time in milliseconds and are passed in, so the decision can be
// checked at exact instants; unsigned arithmetic keeps it right across the
// 2^32 wrap of the clock.
class OneShotTimer {
public:
    // Arms the timer at `now` for `durationMs`, carrying `event`.
    void start(irr::u32 now, irr::u32 durationMs, TimerEvent event) {
        startMs = now;
        durationMsValue = durationMs;
        carried = event;
        running = true;
    }
    void stop() { *this = OneShotTimer(); }

    // True once strictly more than the duration has passed since the start;
    // never while the timer is stopped.
    bool hasExpired(irr::u32 now) const { return running && static_cast<irr::u32>(now - startMs) > durationMsValue; }
    TimerEvent event() const { return carried; }
    bool isRunning() const { return running; }
    // Milliseconds from `now` until hasExpired() turns true; 0 once it is.
    // Meaningless while the timer is stopped.
    irr::u32 msUntilExpiry(irr::u32 now) const {
        const irr::u32 elapsed = now - startMs;
        return elapsed > durationMsValue ? 0 : durationMsValue - elapsed + 1;
    }

private:
    irr::u32 startMs = 0;
    irr::u32 durationMsValue = 0;
    TimerEvent carried = TimerNone;
    bool running = false;
};
