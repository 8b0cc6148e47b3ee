#include "app/frame_pacer.h"
#include "app/frame_scheduler.h"
#include "app/settings_file.h"
#include "gui/display_geometry.h"
#include "gui/one_shot_timer.h"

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

// The loop's rules, as a table: what a turn draws and how long it pauses
// after, from the picture's state, the screen's timer and the time.
struct SchedulerCase {
    const char* what;
    irr::s32 frameLimit;
    bool changed;             // input changed the picture
    bool timerChanged;        // the timer changed it
    irr::u32 sinceLastFrame;  // ms since the last frame drawn
    TurnState turn;
    bool draws;
    Pause pause;
};

TEST(FrameScheduler, DrawsOnlyWhatMayHaveChangedAndSleepsUntilTheNextThingDue) {
    const std::optional<irr::u32> noTimer;
    const std::optional<long> noInput;
    const SchedulerCase cases[] = {
        // At 50 a second, frames are 20 ms apart.
        {"a still screen", 50, false, false, 100, {true, false, noTimer, false, noInput}, false, {Pause::Sleep, -1}},
        {"the blink ahead", 50, false, false, 100, {true, false, 300u, false, noInput}, false, {Pause::Sleep, 300}},
        {"input, pacer free", 50, true, false, 100, {true, false, noTimer, false, noInput}, true, {Pause::Sleep, 0}},
        {"input, pacer holds",
         50,
         true,
         false,
         8,
         {true, false, noTimer, false, noInput},
         false,
         {Pause::Sleep, 12}},
        {"input held, blink sooner",
         50,
         true,
         false,
         8,
         {true, false, 5u, false, noInput},
         false,
         {Pause::Sleep, 5}},
        {"the timer shows at once",
         50,
         false,
         true,
         1,
         {true, false, noTimer, false, noInput},
         true,
         {Pause::Sleep, 0}},
        {"a frame was drawn", 50, true, false, 100, {true, true, noTimer, false, noInput}, true, {Pause::None}},
        {"a pad to read", 50, false, false, 100, {true, false, 300u, false, 40}, false, {Pause::Sleep, 40}},
        {"images to load", 50, false, false, 100, {true, false, 2000u, true, noInput}, false, {Pause::None}},
        {"hidden: nothing drawn",
         50,
         true,
         true,
         100,
         {false, false, noTimer, false, noInput},
         false,
         {Pause::Sleep, -1}},
        {"hidden, the timer", 50, true, false, 100, {false, false, 40u, false, noInput}, false, {Pause::Sleep, 40}},
        {"frame_limit 0 draws every turn",
         FrameLimitOff,
         false,
         false,
         0,
         {true, false, noTimer, false, noInput},
         true,
         {Pause::Yield}},
        {"frame_limit 0, hidden",
         FrameLimitOff,
         false,
         false,
         0,
         {false, false, noTimer, false, noInput},
         false,
         {Pause::Sleep, -1}},
    };
    for (const SchedulerCase& c : cases) {
        SCOPED_TRACE(c.what);
        FrameScheduler scheduler(c.frameLimit, 60.0);
        const irr::u32 drawnAt = 5000;
        scheduler.frameDrawn(drawnAt);
        if (c.changed) {
            scheduler.pictureChanged();
        }
        if (c.timerChanged) {
            scheduler.timerChanged();
        }
        const irr::u32 now = drawnAt + c.sinceLastFrame;
        EXPECT_EQ(scheduler.drawNow(now, c.turn.shown), c.draws);
        const Pause pause = scheduler.pause(now, c.turn);
        EXPECT_TRUE(pause == c.pause) << "pause kind " << pause.kind << " for " << pause.ms << " ms";
    }
}

// With no frame_limit the pace is the monitor's, and follows it when it
// changes (a monitor switched to 144 Hz or 30 Hz); a limit of the player's
// stays.
TEST(FrameScheduler, FollowsTheMonitorsRateUnlessALimitIsSet) {
    FrameScheduler monitor(FrameLimitMonitor, 60.0);
    EXPECT_EQ(monitor.rate(), 60.0);
    EXPECT_FALSE(monitor.followMonitorRate(60.0));
    EXPECT_TRUE(monitor.followMonitorRate(30.0));
    EXPECT_EQ(monitor.rate(), 30.0);
    monitor.frameDrawn(1000);
    monitor.pictureChanged();
    EXPECT_FALSE(monitor.drawNow(1032, true));
    EXPECT_TRUE(monitor.drawNow(1034, true));
    EXPECT_FALSE(monitor.followMonitorRate(0.0)) << "no rate known keeps the last";

    FrameScheduler limited(24, 60.0);
    EXPECT_EQ(limited.rate(), 24.0);
    EXPECT_FALSE(limited.followMonitorRate(144.0));
    EXPECT_EQ(limited.rate(), 24.0);
    EXPECT_EQ(FrameScheduler(FrameLimitOff, 60.0).rate(), 0.0);
}

TEST(FramePacer, WithoutALimitEveryTurnDraws) {
    FramePacer pacer;
    EXPECT_FALSE(pacer.limits());
    pacer.frameDrawn(1000);
    EXPECT_TRUE(pacer.isDue(1000));
}

TEST(FramePacer, DrawsAtMostOneFramePerPeriodOnTheBeat) {
    FramePacer pacer(50.0);  // a 20 ms period
    EXPECT_TRUE(pacer.isDue(1000));
    pacer.frameDrawn(1000);
    EXPECT_FALSE(pacer.isDue(1019));
    EXPECT_EQ(pacer.msUntilDue(1005), 15u);
    EXPECT_TRUE(pacer.isDue(1020));
    // Woken 3 ms late: the next frame keeps the beat rather than sliding.
    pacer.frameDrawn(1023);
    EXPECT_EQ(pacer.msUntilDue(1023), 17u);
}

// 60 a second is 16.67 ms: the fractions are carried, so a hundred frames
// span 99 periods of 1650 ms, not of 1584 or 1683.
TEST(FramePacer, CarriesFractionsOfAMillisecondAndTheWrap) {
    for (const irr::u32 start : {1000u, 0xFFFFFF00u}) {
        FramePacer pacer(60.0);
        irr::u32 now = start;
        for (int frame = 0; frame < 100; ++frame) {
            now += pacer.msUntilDue(now);
            pacer.frameDrawn(now);
        }
        EXPECT_NEAR(static_cast<double>(static_cast<irr::u32>(now - start)), 1650.0, 1.0) << start;
    }
}

TEST(FramePacer, AStallEarnsNoBurstOfFrames) {
    FramePacer pacer(50.0);
    pacer.frameDrawn(1000);
    // Hidden for a second: one frame when shown again, then a period's wait.
    pacer.frameDrawn(2000);
    EXPECT_FALSE(pacer.isDue(2019));
    EXPECT_TRUE(pacer.isDue(2020));
}

}  // namespace
