#pragma once

#include <irrTypes.h>

// Spaces the frames the loop draws: at most `framesPerSecond` of them, none
// closer than one period to the last. A stall does not earn a burst of
// catch-up frames afterwards. Times are the engine's real time in
// milliseconds, passed in, so the decision can be tested at exact instants;
// differences are taken modulo 2^32, so the wrap of the clock is harmless.
class FramePacer {
public:
    // 0 (or less): no limit, every turn may draw.
    explicit FramePacer(double framesPerSecond = 0.0);

    bool limits() const { return periodMs > 0.0; }
    // True when a frame may be drawn at `now`.
    bool isDue(irr::u32 now) const { return msUntilDue(now) == 0; }
    // Milliseconds from `now` until a frame may be drawn; 0 when it may now.
    irr::u32 msUntilDue(irr::u32 now) const;
    // A frame was drawn at `now`: the next one is due a period later.
    void frameDrawn(irr::u32 now);

private:
    double periodMs = 0.0;
    bool drawnOnce = false;
    irr::u32 nextFrame = 0;
    double carry = 0.0;  // the part of a millisecond the beat owes
};
