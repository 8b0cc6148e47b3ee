/*
 * Checks three helpers against tabled inputs: the text depth chosen from a window's
 * width-to-height ratio, whether a window size fits between a fixed minimum and the screen, and
 * whether a millisecond timer has run past its duration, even across the wrap of the 32-bit clock.
 */
#include "display_geometry.h"
#include "one_shot_timer.h"

#include <gtest/gtest.h>

namespace {

struct DepthCase {
    irr::s32 width;
    irr::s32 height;
    irr::f32 depth;
};

TEST(TextDepth, FollowsTheAspectRatio) {
    // Ratios below 1.3 give 199 (1.0, 1.25), those from 1.3 up to below 1.47 give 165 (1.333), and
    // 1.47 or more, portrait 0.75, a zero height and 0/0 all give 0.
    const DepthCase cases[] = {
        {1280, 1024, 199}, {1000, 1000, 199},                                  // 5:4, square
        {1024, 768, 165},  {800, 600, 165},   {1600, 1200, 165},               // 4:3
        {1440, 900, 0},    {1920, 1200, 0},   {1920, 1080, 0}, {1366, 768, 0}, // wide
        {768, 1024, 0},                                                        // portrait
        {1300, 1000, 199},  // the float ratio 1.29999995 stays below 1.3
        {1470, 1000, 0},    // the float ratio 1.47000003 is not below 1.47
        {1920, 0, 0},       // infinite
        {0, 0, 0},          // not a number
    };
    for (const DepthCase& c : cases) {
        EXPECT_EQ(textDepthForWindow(c.width, c.height), c.depth) << c.width << " x " << c.height;
    }
}

TEST(WindowSize, OnlySizesThatFitTheScreenAreUsable) {
    const irr::core::dimension2du screen(1920, 1200);
    EXPECT_TRUE(isUsableWindowSize(1280, 720, screen));
    EXPECT_TRUE(isUsableWindowSize(1920, 1200, screen));
    EXPECT_FALSE(isUsableWindowSize(0, 720, screen));
    // 640 x 480 is the smallest size accepted; 639 wide or 479 high is refused, as is anything
    // beyond the screen's 1920 x 1200.
    EXPECT_TRUE(isUsableWindowSize(640, 480, screen));
    EXPECT_FALSE(isUsableWindowSize(1, 1, screen));
    EXPECT_FALSE(isUsableWindowSize(639, 720, screen));
    EXPECT_FALSE(isUsableWindowSize(1280, 479, screen));
    EXPECT_FALSE(isUsableWindowSize(1280, -1, screen));
    EXPECT_FALSE(isUsableWindowSize(100000, 720, screen));
    EXPECT_FALSE(isUsableWindowSize(1280, 1201, screen));
    EXPECT_FALSE(isUsableWindowSize(0, 0, irr::core::dimension2du(0, 0)));
}

TEST(Timer, FiresOnlyAfterStrictlyMoreThanTheDuration) {
    EXPECT_FALSE(timerHasExpired(1000, 1000, 500));
    EXPECT_FALSE(timerHasExpired(1500, 1000, 500));
    EXPECT_TRUE(timerHasExpired(1501, 1000, 500));
}

TEST(Timer, SurvivesTheWrapOfTheClock) {
    // Elapsed time is now minus start in unsigned 32-bit arithmetic: from 0xFFFFFF00 to 0 is 256
    // ms, so now 2244 is exactly 2500 elapsed and 2245 is 2501.
    const irr::u32 start = 0xFFFFFF00u;  // 256 ms before the wrap
    EXPECT_FALSE(timerHasExpired(0x00000000u, start, 2500));
    EXPECT_FALSE(timerHasExpired(2500 - 256, start, 2500));
    EXPECT_TRUE(timerHasExpired(2500 - 255, start, 2500));
}

}  // namespace
