#include "app/frame_pacer.h"
#include "app/one_shot_timer.h"
#include "app/turn_wait.h"
#include "gui/display_geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>

namespace {

struct DepthCase {
    irr::s32 width;
    irr::s32 height;
    irr::f32 depth;
};

TEST(TextDepth, FollowsTheAspectRatio) {
    const DepthCase cases[] = {
        {1280, 1024, 199}, {1200, 1000, 199},                                     // 5:4, 6:5
        {1024, 768, 165},  {800, 600, 165},   {1600, 1200, 165},                  // 4:3
        {1440, 900, 0},    {1920, 1200, 0},   {1920, 1080, 0},   {1366, 768, 0},  // wide
        {2560, 1080, 0},   {3440, 1440, 0},                                       // 21:9
        {1300, 1000, 199},  // the float ratio 1.29999995 stays below 1.3
        {1470, 1000, 0},    // the float ratio 1.47000003 is not below 1.47
        {1920, 0, 0},       // infinite
        {0, 0, 0},          // not a number
    };
    for (const DepthCase& c : cases) {
        EXPECT_EQ(textDepthForWindow(c.width, c.height), c.depth) << c.width << " x " << c.height;
    }
}

// Portrait and nearly square windows would cut the sheet's labels off at
// the table's depths: the plane stands back until its whole width shows.
TEST(TextDepth, NarrowWindowsShowThePlanesWholeWidth) {
    const double halfViewSlope = std::tan(36.0 * 3.14159265358979323846 / 180.0);
    for (const auto& size : {std::pair{1000, 1000}, {1080, 1920}, {768, 1024}, {1100, 1000}}) {
        const double ratio = static_cast<double>(size.first) / size.second;
        const double distance = BackdropBaseDistance + textDepthForWindow(size.first, size.second);
        EXPECT_NEAR(distance * halfViewSlope * ratio, 960.0, 0.5) << size.first << " x " << size.second;
        EXPECT_GT(cameraFarValue(textDepthForWindow(size.first, size.second)), distance);
    }
    EXPECT_EQ(cameraFarValue(199.0f), 1100.0f);
}

TEST(Timer, FiresOnlyAfterStrictlyMoreThanTheDurationAndCarriesItsEvent) {
    OneShotTimer timer;
    EXPECT_FALSE(timer.hasExpired(0));
    EXPECT_FALSE(timer.hasExpired(100000));
    timer.start(1000, 500, TimerBlink);
    EXPECT_FALSE(timer.hasExpired(1000));
    EXPECT_FALSE(timer.hasExpired(1500));
    EXPECT_TRUE(timer.hasExpired(1501));
    EXPECT_EQ(timer.event(), TimerBlink);
    // Armed again from a later moment, the period counts from there.
    timer.start(1600, 500, TimerSplashEnd);
    EXPECT_FALSE(timer.hasExpired(2100));
    EXPECT_TRUE(timer.hasExpired(2101));
    EXPECT_EQ(timer.event(), TimerSplashEnd);
    timer.stop();
    EXPECT_FALSE(timer.hasExpired(5000));
    EXPECT_EQ(timer.event(), TimerNone);
}

TEST(Timer, SurvivesTheWrapOfTheClock) {
    OneShotTimer timer;
    timer.start(0xFFFFFF00u, 2500, TimerSplashEnd);  // 256 ms before the wrap
    EXPECT_FALSE(timer.hasExpired(0x00000000u));
    EXPECT_FALSE(timer.hasExpired(2500 - 256));
    EXPECT_TRUE(timer.hasExpired(2500 - 255));
}

// The loop sleeps exactly until the timer fires: waking at the deadline
// finds it expired, across the wrap of the clock too.
TEST(Timer, SaysHowLongUntilItFires) {
    OneShotTimer timer;
    EXPECT_FALSE(timer.isRunning());
    for (const irr::u32 start : {1000u, 0xFFFFFF00u}) {
        timer.start(start, 500, TimerBlink);
        EXPECT_TRUE(timer.isRunning());
        EXPECT_EQ(timer.msUntilExpiry(start), 501u);
        EXPECT_EQ(timer.msUntilExpiry(start + 200), 301u);
        EXPECT_FALSE(timer.hasExpired(start + 500));
        EXPECT_EQ(timer.msUntilExpiry(start + 500), 1u);
        EXPECT_TRUE(timer.hasExpired(start + 501));
        EXPECT_EQ(timer.msUntilExpiry(start + 501), 0u);
        EXPECT_EQ(timer.msUntilExpiry(start + 9000), 0u);
    }
}

struct WaitCase {
    std::optional<long> timerMs;
    std::optional<long> frameMs;
    int wait;
};

TEST(TurnWait, SleepsUntilTheFirstThingDueAndForeverWhenNothingIs) {
    const WaitCase cases[] = {
        {std::nullopt, std::nullopt, -1},  // a still screen: until an event
        {300, std::nullopt, 300},          // the blink
        {std::nullopt, 12, 12},            // a frame the pacer holds back
        {300, 12, 12},
        {5, 12, 5},
        {0, std::nullopt, 0},   // expired: no sleep
        {std::nullopt, -3, 0},  // a frame overdue: no sleep
    };
    for (const WaitCase& c : cases) {
        EXPECT_EQ(turnWaitMs(c.timerMs, c.frameMs), c.wait)
            << c.timerMs.value_or(-99) << " " << c.frameMs.value_or(-99);
    }
}

using std::chrono::microseconds;
using std::chrono::milliseconds;

TEST(FramePacer, WithoutALimitEveryTurnDraws) {
    FramePacer pacer;
    const FramePacer::Clock::time_point t0{milliseconds(1000)};
    EXPECT_FALSE(pacer.limits());
    pacer.frameDrawn(t0);
    EXPECT_TRUE(pacer.isDue(t0));
}

TEST(FramePacer, DrawsAtMostOneFramePerPeriodOnTheBeat) {
    FramePacer pacer(50.0);  // a 20 ms period
    const FramePacer::Clock::time_point t0{milliseconds(1000)};
    EXPECT_TRUE(pacer.isDue(t0));
    pacer.frameDrawn(t0);
    EXPECT_FALSE(pacer.isDue(t0 + microseconds(19999)));
    EXPECT_TRUE(pacer.isDue(t0 + milliseconds(20)));
    // Woken 3 ms late: the next frame keeps the beat rather than sliding.
    pacer.frameDrawn(t0 + milliseconds(23));
    EXPECT_EQ(pacer.nextDue(), t0 + milliseconds(40));
}

TEST(FramePacer, AStallEarnsNoBurstOfFrames) {
    FramePacer pacer(50.0);
    const FramePacer::Clock::time_point t0{milliseconds(1000)};
    pacer.frameDrawn(t0);
    // Hidden for a second: one frame when shown again, then a period's wait.
    pacer.frameDrawn(t0 + milliseconds(1000));
    EXPECT_FALSE(pacer.isDue(t0 + milliseconds(1019)));
    EXPECT_TRUE(pacer.isDue(t0 + milliseconds(1020)));
}

}  // namespace
