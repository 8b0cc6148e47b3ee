/*
 * Checks the layout arithmetic on its own, without a device: classifying a display by its
 * diagonal, sizing a control and the point buttons from the font's "X", and widening a box to fit
 * a caption.
 */
#include "gui/control_layout.h"
#include "gui/display_class.h"

#include <gtest/gtest.h>

namespace {

using irr::core::dimension2du;
using irr::core::position2di;
using irr::core::recti;

// The diagonal is truncated before it is compared, and 1440 exactly already counts as medium; zero
// and huge sizes still land in the end classes.
TEST(DisplayClass, FromTheTruncatedDiagonal) {
    struct Case {
        irr::s32 width, height;
        DisplayClass expected;
    } const cases[] = {
        {1024, 768, DisplaySmall},    // 1280
        {1152, 864, DisplayMedium},   // 1440 exactly
        {1358, 1358, DisplayMedium},  // 1920.5, truncated to 1920
        {1366, 768, DisplayMedium},   // 1567
        {1680, 1050, DisplayLarge},   // 1981
        {1920, 1080, DisplayLarge},   // 2202
        {0, 0, DisplaySmall},        {100000, 100000, DisplayLarge},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(classifyDisplay(c.width, c.height), c.expected) << c.width << " x " << c.height;
    }
}

TEST(ControlLayout, EightXWideAndOneAndThreeQuarterXHighAboutTheAnchor) {
    // 8 x 10 = 80 wide gives 960 ± 40; 1.75 x 20 = 35 high gives a top of 300 - 17 = 283 and a
    // bottom of 318.
    EXPECT_EQ(controlRect(dimension2du(10, 20), position2di(960, 300)), recti(920, 283, 1000, 318));
    // 19 x 1.75 = 33.25 -> 33; an odd height puts the extra pixel below.
    EXPECT_EQ(controlRect(dimension2du(12, 19), position2di(500, 100)), recti(452, 84, 548, 117));
}

TEST(ControlLayout, PointButtonsTruncateEachCentre) {
    const PointButtonRects even = pointButtonRects(dimension2du(10, 16), position2di(412, 151));
    // Both buttons are twice the letter's width and as tall as it is, with the minus two pixels to
    // the right of the plus.
    EXPECT_EQ(even.plus, recti(424, 143, 444, 159));
    EXPECT_EQ(even.minus, recti(446, 143, 466, 159));

    // 1.1 x 18 = 19.8: each step truncates on its own (419, then 438).
    const PointButtonRects odd = pointButtonRects(dimension2du(9, 16), position2di(400, 151));
    EXPECT_EQ(odd.plus, recti(410, 143, 428, 159));
    EXPECT_EQ(odd.minus, recti(429, 143, 447, 159));
}

TEST(ControlLayout, WidenedToFitGrowsEvenlyOnlyWhenNeeded) {
    const recti box(100, 10, 180, 40);
    // Widths up to the box's own 80 leave it unchanged; 120 adds 40, split as 20 on each side, so
    // the centre stays at 140.
    EXPECT_EQ(widenedToFit(box, 60), box);
    EXPECT_EQ(widenedToFit(box, 80), box);
    EXPECT_EQ(widenedToFit(box, 120), recti(80, 10, 200, 40));
}

}  // namespace
