#pragma once

#include <chrono>

// Spaces the frames the loop draws: at most `framesPerSecond` of them, none
// closer than one period to the last. A stall does not earn a burst of
// catch-up frames afterwards. Time is passed in, so the decision can be
// tested at exact instants.
class FramePacer {
public:
    using Clock = std::chrono::steady_clock;

    // 0 (or less): no limit, every turn may draw.
    explicit FramePacer(double framesPerSecond = 0.0);

    bool limits() const { return period.count() > 0; }
    // True when a frame may be drawn at `now`.
    bool isDue(Clock::time_point now) const { return now >= nextFrame; }
    // A frame was drawn at `now`: the next one is due a period later.
    void frameDrawn(Clock::time_point now);
    // When the next frame is due; in the past when one is due already.
    Clock::time_point nextDue() const { return nextFrame; }

private:
    Clock::duration period{0};
    Clock::time_point nextFrame{};
};
