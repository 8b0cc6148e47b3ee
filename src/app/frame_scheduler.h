#pragma once

#include <irrTypes.h>

#include <optional>

#include "app/frame_pacer.h"

// What the main loop does after a turn: go round at once, give up the
// processor for a moment, or sleep until an event, at most `ms`
// milliseconds (-1: no limit).
struct Pause {
    enum Kind { None, Yield, Sleep };
    Kind kind = None;
    int ms = -1;
    bool operator==(const Pause& other) const { return kind == other.kind && (kind != Sleep || ms == other.ms); }
};

// What a turn knows when it asks how long to pause.
struct TurnState {
    bool shown = true;                     // someone can see a frame
    bool drew = false;                     // this turn drew a frame
    std::optional<irr::u32> msUntilTimer;  // the screen's timer, if one runs
    bool busy = false;                     // start-up work waits (the splash's images)
    std::optional<long> msUntilInput;      // input with nothing to wake the loop with (the pads)
};

// The loop's rules in one place. The game draws a frame only when its
// picture may have changed and someone can see it: input waits for the
// pacer (no more frames than the monitor shows, or than frame_limit says),
// a timer's change (the blink, the end of the splash) shows at once. Between
// changes it sleeps until the next event or the timer, so a still screen
// costs nothing. With frame_limit 0 every turn draws, as fast as it can.
// Times are the engine's real time in milliseconds, passed in.
class FrameScheduler {
public:
    // `frameLimit` as the settings give it (FrameLimitMonitor,
    // FrameLimitOff or frames a second); `monitorRate` in Hz.
    FrameScheduler(irr::s32 frameLimit, double monitorRate);

    // Frames a second at most; 0 for no limit.
    double rate() const { return framesPerSecond; }
    // The monitor's rate now: a limit that follows the monitor follows it.
    // True when the pace changed.
    bool followMonitorRate(double monitorRate);

    // Input or the window may have changed the picture.
    void pictureChanged() { changed = true; }
    // A timer changed the picture: it shows at once.
    void timerChanged() { urgent = true; }

    bool drawNow(irr::u32 now, bool shown) const;
    void frameDrawn(irr::u32 now);
    Pause pause(irr::u32 now, const TurnState& turn) const;

private:
    bool drawsOnChange() const { return limit != 0; }

    irr::s32 limit;
    double framesPerSecond = 0.0;
    FramePacer pacer;
    bool changed = true;  // nothing is on screen yet
    bool urgent = false;
};
