#include "app/frame_pacer.h"

FramePacer::FramePacer(double framesPerSecond) {
    if (framesPerSecond > 0.0) {
        period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / framesPerSecond));
    }
}

void FramePacer::frameDrawn(Clock::time_point now) {
    // On the beat of the last frame while the loop keeps up, so the rate
    // does not sag by a sleep's overshoot every frame; from `now` when it
    // fell behind by a whole period or more.
    nextFrame += period;
    if (nextFrame <= now) {
        nextFrame = now + period;
    }
}
