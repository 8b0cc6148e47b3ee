// Where the game's window goes: which monitor it plays on, and the place
// and size of the window on it.
#include <gtest/gtest.h>

#include <vector>

#include "desktop/free_area.h"
#include "desktop/monitors.h"
#include "desktop/window_plan.h"

namespace {

void expectRect(const ScreenRect& got, const ScreenRect& want) {
    EXPECT_EQ(got.x, want.x);
    EXPECT_EQ(got.y, want.y);
    EXPECT_EQ(got.width, want.width);
    EXPECT_EQ(got.height, want.height);
}

// A 2560 x 1440 monitor with a 1920 x 1080 one to its right, and a portrait
// one below the first.
const Monitor Wide{{0, 0, 2560, 1440}, false, "wide"};
const Monitor Side{{2560, 0, 1920, 1080}, false, "side"};
const Monitor Portrait{{0, 1440, 1080, 1920}, false, "portrait"};

TEST(GameMonitor, PrimaryThenUnderThePointerThenTheFirst) {
    Monitor primarySide = Side;
    primarySide.primary = true;
    struct Case {
        std::vector<Monitor> monitors;
        int pointerX, pointerY;
        int chosen;
    };
    const Case cases[] = {
        {{Wide, primarySide}, 10, 10, 1},                  // the primary, wherever the pointer is
        {{Wide, Side}, 3000, 500, 1},                      // none primary: the pointer's
        {{Wide, Side, Portrait}, 500, 2000, 2},            //
        {{Wide, Side}, 5000, 5000, 0},                     // the pointer on none: the first
        {{Wide, Side}, -1, -1, 0},                         // pointer unknown
        {{{{0, 0, 0, 0}, true, "off"}, Side}, 10, 10, 1},  // an empty monitor is never chosen
        {{}, 10, 10, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(chooseMonitor(c.monitors, c.pointerX, c.pointerY), c.chosen)
            << c.monitors.size() << " monitors, pointer " << c.pointerX << ", " << c.pointerY;
    }
}

TEST(WindowPlan, FullScreenIsTheWholeMonitorWhateverTheSize) {
    const ScreenRect work{2560, 30, 1920, 1050};
    expectRect(planWindow(WindowRequest{true, 1024, 768}, Side.rect, work), Side.rect);
    expectRect(planWindow(WindowRequest{true, 0, 0}, Side.rect, work), Side.rect);
}

TEST(WindowPlan, AWindowIsCentredInTheWorkAreaAndFittedToIt) {
    // A panel along the top of the side monitor.
    const ScreenRect work{2560, 30, 1920, 1050};
    expectRect(planWindow(WindowRequest{false, 1280, 720}, Side.rect, work), {2560 + 320, 30 + 165, 1280, 720});
    // Too high for the panel's leftover: as high as the work area, and as
    // much narrower as keeps its 16:9.
    expectRect(planWindow(WindowRequest{false, 1920, 1080}, Side.rect, work), {2560 + 27, 30, 1866, 1050});
    // Twice too large both ways: half of it, still 16:9.
    expectRect(planWindow(WindowRequest{false, 3840, 2160}, Wide.rect, {}), {0, 0, 2560, 1440});
    // No size asked for: the whole work area; one side asked: that side.
    expectRect(planWindow(WindowRequest{false, 0, 0}, Side.rect, work), work);
    expectRect(planWindow(WindowRequest{false, 800, 0}, Side.rect, work), {2560 + 560, 30, 800, 1050});
    // No work area known: the monitor stands in.
    expectRect(planWindow(WindowRequest{false, 1280, 720}, Side.rect, {}), {2560 + 320, 180, 1280, 720});
}

TEST(WindowPlan, TheWindowManagersFrameFitsInTheWorkAreaToo) {
    const ScreenRect work{0, 40, 2560, 1400};
    const FrameExtents frame{1, 1, 20, 1};  // a title bar and thin borders
    // Fitted: the frame's outer width is the work area's, the shape the one asked.
    expectRect(planWindow(WindowRequest{false, 5000, 2000}, Wide.rect, work, frame), {0, 40 + 178, 2558, 1023});
    // Room to spare: the framed window is centred, its frame's corner placed.
    expectRect(planWindow(WindowRequest{false, 1280, 720}, Wide.rect, work, frame), {639, 40 + 329, 1280, 720});
}

// A frame as large as the work area, or a monitor smaller than the smallest
// window, once planned a window of no size (a failed XCreateWindow) or of
// 65526 pixels (a negative size sent as unsigned).
TEST(WindowPlan, NeverBelowTheSmallestWindow) {
    struct Case {
        bool fullscreen;
        ScreenRect monitor, work;
        FrameExtents frame;
        ScreenRect want;
    };
    const ScreenRect tiny{100, 50, 320, 240};
    const Case cases[] = {
        // The frame takes the whole work area: the window starts at its corner.
        {false, Wide.rect, {0, 40, 2560, 1400}, {1280, 1280, 700, 700}, {0, 40, 520, 400}},
        // A frame larger still.
        {false, Wide.rect, {0, 40, 2560, 1400}, {5000, 5000, 5000, 5000}, {0, 40, 520, 400}},
        // A monitor smaller than the smallest window, in a window and full-screen.
        {false, tiny, {}, {}, {100, 50, 520, 400}},
        {true, tiny, {}, {}, {100, 50, 520, 400}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fullscreen ? "full-screen" : "window");
        expectRect(planWindow(WindowRequest{c.fullscreen, 0, 0}, c.monitor, c.work, c.frame), c.want);
        expectRect(planWindow(WindowRequest{c.fullscreen, 1, 1}, c.monitor, c.work, c.frame), c.want);
    }
    // Only the height is short: the window shrinks as a whole, here down to
    // the smallest window.
    expectRect(planWindow(WindowRequest{false, 800, 600}, Wide.rect, {0, 1100, 2560, 340}), {1020, 1100, 520, 400});
}

TEST(ScreenRects, IntersectionIsEmptyWhenTheyDoNotMeet) {
    expectRect(intersect(Wide.rect, {2000, 1000, 1000, 1000}), {2000, 1000, 560, 440});
    EXPECT_TRUE(intersect(Wide.rect, Side.rect).empty());
    EXPECT_TRUE(intersect(Wide.rect, Portrait.rect).empty());
}

}  // namespace

// Docks reserve along the edges of the whole X screen (4480 x 3360 for the
// three monitors above); the start and end of each strut say which monitors
// it runs along.
TEST(FreeArea, AStrutTakesOnlyFromTheMonitorsItRunsAlong) {
    const int screenW = 4480;
    const int screenH = 3360;
    Strut bottomOfSide;  // a 40 px panel along the bottom of the shorter monitor
    bottomOfSide.bottom = screenH - 1080 + 40;
    bottomOfSide.bottomStartX = 2560;
    bottomOfSide.bottomEndX = 4479;
    Strut topOfWide;  // a 40 px panel along the top of the wide monitor
    topOfWide.top = 40;
    topOfWide.topStartX = 0;
    topOfWide.topEndX = 2559;
    Strut leftOfAll;  // a 64 px dock down the whole left edge
    leftOfAll.left = 64;
    leftOfAll.leftStartY = 0;
    leftOfAll.leftEndY = screenH - 1;
    Strut rightOfSide;  // a 30 px dock down the right of the shorter monitor
    rightOfSide.right = 30;
    rightOfSide.rightStartY = 0;
    rightOfSide.rightEndY = 1079;
    struct Case {
        const char* what;
        ScreenRect monitor;
        std::vector<Strut> struts;
        ScreenRect free;
    };
    const Case cases[] = {
        {"no struts", Wide.rect, {}, Wide.rect},
        {"the other monitor's bottom panel", Wide.rect, {bottomOfSide}, Wide.rect},
        {"its own bottom panel", Side.rect, {bottomOfSide}, {2560, 0, 1920, 1040}},
        {"its own top panel", Wide.rect, {topOfWide, bottomOfSide}, {0, 40, 2560, 1400}},
        {"a top panel above another monitor", Portrait.rect, {topOfWide}, Portrait.rect},
        {"a dock down the left of two", Portrait.rect, {leftOfAll}, {64, 1440, 1016, 1920}},
        {"a dock on its right", Side.rect, {rightOfSide, bottomOfSide}, {2560, 0, 1890, 1040}},
        {"a right dock beside another", Wide.rect, {rightOfSide}, Wide.rect},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        expectRect(areaLeftByStruts(c.monitor, c.struts, screenW, screenH), c.free);
    }
}
