#pragma once

// Whether a stick pushed to `value` along one direction (SDL's axis range,
// -32768 to 32767, positive the way the direction points) holds that
// direction, given whether it held it before. It takes half the way to hold
// it and falls back under three eighths to let go: a stick resting near the
// edge of the zone does not flicker presses, and its drift at rest never
// reaches it.
constexpr int StickHoldAt = 16384;
constexpr int StickLetGoBelow = 12288;

constexpr bool stickHolds(int value, bool heldBefore) {
    return value >= (heldBefore ? StickLetGoBelow : StickHoldAt);
}
