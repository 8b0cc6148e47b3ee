#include "app/frame_pacer.h"

using irr::s32;
using irr::u32;

FramePacer::FramePacer(double framesPerSecond) {
    if (framesPerSecond > 0.0) {
        periodMs = 1000.0 / framesPerSecond;
    }
}

u32 FramePacer::msUntilDue(u32 now) const {
    if (!limits() || !drawnOnce) {
        return 0;
    }
    const s32 ahead = static_cast<s32>(nextFrame - now);
    return ahead > 0 ? static_cast<u32>(ahead) : 0;
}

void FramePacer::frameDrawn(u32 now) {
    if (!limits()) {
        return;
    }
    // On the beat of the last frame while the loop keeps up, so the rate
    // does not sag by a sleep's overshoot every frame; from `now` when it
    // fell behind by a whole period or more. The fractions of a millisecond
    // are carried, so 60 a second stays 60.
    const double step = periodMs + carry;
    const u32 whole = static_cast<u32>(step);
    carry = step - whole;
    nextFrame = drawnOnce ? nextFrame + whole : now + whole;
    drawnOnce = true;
    if (static_cast<s32>(nextFrame - now) <= 0) {
        nextFrame = now + whole;
    }
}
