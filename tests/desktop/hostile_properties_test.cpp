// Values another X client can set (work areas, struts, frame extents,
// monitors) are read without overflow, and nonsense counts as absent. The
// sanitizer build runs these with UBSan, which stops at any signed overflow.
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "desktop/frame_extents.h"
#include "desktop/free_area.h"
#include "desktop/screen_rect.h"
#include "desktop/window_plan.h"

namespace {

const ScreenRect Monitor1080{0, 0, 1920, 1080};

TEST(HostileProperties, ARectangleNoScreenHoldsIsAbsent) {
    struct Case {
        long x, y, width, height;
        bool kept;
    };
    const Case cases[] = {
        {100, 0, 1820, 768, true},
        {100, 0, INT_MAX, 768, false},  // _NET_WORKAREA "100, 0, 2147483647, 768"
        {INT_MAX, INT_MAX, 10, 10, false},
        {-40000, 0, 100, 100, false},
        {0, 0, 0, 768, false},
        {0, 0, 65535, 65535, true},
        {0, 0, 65536, 10, false},
        {LONG_MAX, LONG_MIN, LONG_MAX, LONG_MAX, false},
    };
    for (const Case& c : cases) {
        const ScreenRect r = screenRectFrom(c.x, c.y, c.width, c.height);
        EXPECT_EQ(!r.empty(), c.kept) << c.x << ", " << c.y << ", " << c.width << ", " << c.height;
    }
}

TEST(HostileProperties, IntersectionAndContainmentNeverOverflow) {
    // Rectangles that reach past the end of an int.
    const ScreenRect far{100, 0, INT_MAX, 768};
    EXPECT_EQ(intersect(Monitor1080, far), (ScreenRect{100, 0, 1820, 768}));
    const ScreenRect huge{INT_MIN, INT_MIN, INT_MAX, INT_MAX};
    EXPECT_TRUE(intersect(Monitor1080, huge).empty());
    const ScreenRect both{INT_MAX - 5, INT_MAX - 5, INT_MAX, INT_MAX};
    EXPECT_EQ(intersect(both, both), both);
    EXPECT_FALSE(Monitor1080.contains(far));
    EXPECT_TRUE(far.contains(INT_MAX, 10));
}

TEST(HostileProperties, ANonsenseStrutTakesNothing) {
    const std::vector<long> bottomPanel = {0, 0, 0, 40, 0, 0, 0, 0, 0, 0, 0, 1919};
    ASSERT_TRUE(strutFrom(bottomPanel, 1920, 1080));
    EXPECT_EQ(strutFrom(bottomPanel, 1920, 1080)->bottom, 40);
    // The older form covers each edge's whole length.
    const std::optional<Strut> older = strutFrom({0, 0, 30, 0}, 1920, 1080);
    ASSERT_TRUE(older);
    EXPECT_EQ(older->topEndX, 1919);
    const std::vector<std::vector<long>> nonsense = {
        {INT_MAX, 0, 0, 0},                                   // a strut of 2147483647
        {0, 0, 0, INT_MAX, 0, 0, 0, 0, 0, 0, 0, 1919},        //
        {0, 0, 0, 40, 0, 0, 0, 0, 0, 0, LONG_MIN, LONG_MAX},  // a span past any screen
        {-1, 0, 0, 0},                                        //
        {0, 0, 0, 1081, 0, 0, 0, 0, 0, 0, 0, 1919},           // wider than the screen
        {0, 0, 40},                                           // too short
    };
    for (const std::vector<long>& values : nonsense) {
        EXPECT_FALSE(strutFrom(values, 1920, 1080)) << values.size() << " values, " << values[0];
    }
}

TEST(HostileProperties, StrutsAsLargeAsAnIntLeaveNoRoomWithoutOverflow) {
    Strut s;
    s.left = INT_MAX;
    s.leftStartY = INT_MIN;
    s.leftEndY = INT_MAX;
    s.right = INT_MAX;
    s.rightStartY = 0;
    s.rightEndY = INT_MAX;
    s.bottom = INT_MAX;
    s.bottomStartX = INT_MAX;
    s.bottomEndX = INT_MAX;
    const ScreenRect wide{INT_MAX - 100, 0, 100, 100};
    EXPECT_TRUE(areaLeftByStruts(Monitor1080, {s}, INT_MIN, INT_MIN).empty());
    EXPECT_TRUE(areaLeftByStruts(wide, {s}, INT_MAX, INT_MAX).empty());
}

TEST(HostileProperties, FrameExtentsOfNonsenseAreNoFrame) {
    EXPECT_TRUE(frameExtentsFrom({INT_MAX, 0, 0, 0}).none());
    EXPECT_TRUE(frameExtentsFrom({-1, 1, 20, 1}).none());
    EXPECT_TRUE(frameExtentsFrom({1, 1, 20}).none());
    EXPECT_EQ(frameExtentsFrom({1, 2, 20, 3}), (FrameExtents{1, 2, 20, 3}));
    // The largest frame that passes still plans a window without overflow.
    const FrameExtents widest = frameExtentsFrom({65535, 65535, 65535, 65535});
    const ScreenRect planned = planWindow(WindowRequest{false, 0, 0}, Monitor1080, {}, widest);
    EXPECT_EQ(planned, (ScreenRect{0, 0, 520, 400}));
}

}  // namespace
