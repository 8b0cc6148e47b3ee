/*
 * Decides each turn whether to draw and how long the loop pauses, from the frame limit, the
 * monitor rate and two flags that input and timers set. The constructor turns the limit into a
 * pace and builds the pacer from it, and followMonitorRate rebuilds the pacer only when that pace
 * moves. drawNow is asked before a frame and frameDrawn is called after it, which clears both
 * flags and tells the pacer. pause then picks the wait from what the turn reports.
 */
#include "app/frame_scheduler.h"

#include <algorithm>

#include "app/settings_file.h"

using irr::u32;

namespace {

// FrameLimitMonitor takes the monitor's rate, any other negative limit becomes 0 (no limit), and a
// limit such as 60 gives 60.0.
double paceFor(irr::s32 frameLimit, double monitorRate) {
    return frameLimit == FrameLimitMonitor ? monitorRate : static_cast<double>(std::max(frameLimit, 0));
}

}  // namespace

FrameScheduler::FrameScheduler(irr::s32 frameLimit, double monitorRate)
    : limit(frameLimit), framesPerSecond(paceFor(frameLimit, monitorRate)), pacer(framesPerSecond) {}

bool FrameScheduler::followMonitorRate(double monitorRate) {
    const double pace = paceFor(limit, monitorRate);
    // A fixed limit never changes pace here, and a rate of zero or below is ignored, so an unknown
    // monitor rate never replaces a working pace.
    if (pace == framesPerSecond || monitorRate <= 0.0) {
        return false;
    }
    framesPerSecond = pace;
    pacer = FramePacer(pace);
    return true;
}

bool FrameScheduler::drawNow(u32 now, bool shown) const {
    if (!shown) {
        return false;
    }
    if (!drawsOnChange()) {
        return true;
    }
    // A timer's change draws without asking the pacer; input waits until the pacer is due.
    return urgent || (changed && pacer.isDue(now));
}

void FrameScheduler::frameDrawn(u32 now) {
    pacer.frameDrawn(now);
    changed = false;
    urgent = false;
}

// Right after a frame the loop goes round once more without sleeping: that
// turn sends the frame to the X server and reads the input that came while
// it was drawn.
Pause FrameScheduler::pause(u32 now, const TurnState& turn) const {
    if (turn.shown && !drawsOnChange()) {
        return {Pause::Yield};
    }
    if (turn.drew || turn.busy) {
        return {Pause::None};
    }
    // -1 means no limit; sooner keeps the smallest wait offered, so a timer 300 ms away and input
    // already 5 ms late give a sleep of 0.
    long wait = -1;
    const auto sooner = [&wait](long ms) { wait = wait < 0 ? ms : std::min(wait, ms); };
    if (turn.msUntilTimer) {
        sooner(*turn.msUntilTimer);
    }
    if (turn.msUntilInput) {
        sooner(std::max(*turn.msUntilInput, 0L));
    }
    if (turn.shown && (changed || urgent)) {
        sooner(urgent ? 0 : pacer.msUntilDue(now));
    }
    return {Pause::Sleep, static_cast<int>(wait)};
}
