// What the settings ask of the window, decided once: a side not given or
// of 0 or less is as large as the room allows, a side too small is raised
// to the smallest window, and a game started full-screen with no size gets
// a 1280 x 720 window when it leaves full-screen.
#include <gtest/gtest.h>

#include "common/window_request.h"
#include "desktop/window_plan.h"

namespace {

struct RequestCase {
    const char* what;
    bool fullscreen;
    int width, height;
    WindowRequest want;
};

class WindowRequestFromSettings : public ::testing::TestWithParam<RequestCase> {};

TEST_P(WindowRequestFromSettings, IsNormalisedOnce) {
    const RequestCase& c = GetParam();
    const WindowRequest got = windowRequest(c.fullscreen, c.width, c.height);
    EXPECT_EQ(got.fullscreen, c.want.fullscreen);
    EXPECT_EQ(got.width, c.want.width);
    EXPECT_EQ(got.height, c.want.height);
    EXPECT_EQ(got.raised, c.want.raised);
}

INSTANTIATE_TEST_SUITE_P(
    Sides, WindowRequestFromSettings,
    ::testing::Values(RequestCase{"as_asked", false, 1280, 720, {false, 1280, 720, false}},
                      RequestCase{"none_given", false, 0, 0, {false, 0, 0, false}},
                      RequestCase{"negative_is_not_given", false, -5, 720, {false, 0, 720, false}},
                      RequestCase{"one_side_given", false, 800, 0, {false, 800, 0, false}},
                      RequestCase{"too_small_is_raised", false, 100, 1, {false, 520, 400, true}},
                      RequestCase{"one_side_too_small", false, 100, 0, {false, 520, 0, true}},
                      RequestCase{"the_smallest_itself", false, 520, 400, {false, 520, 400, false}},
                      RequestCase{"too_large_is_kept", false, 5000, 3000, {false, 5000, 3000, false}},
                      RequestCase{"fullscreen_without_size", true, 0, 0, {true, 0, 0, false}},
                      RequestCase{"fullscreen_with_size", true, 1024, 768, {true, 1024, 768, false}}),
    [](const ::testing::TestParamInfo<RequestCase>& info) { return std::string(info.param.what); });

TEST(WindowAfterFullscreenStart, TheSizeAskedForElse1280x720) {
    const WindowRequest none = windowAfterFullscreenStart(windowRequest(true, 0, 0));
    EXPECT_FALSE(none.fullscreen);
    EXPECT_EQ(none.width, 1280);
    EXPECT_EQ(none.height, 720);
    const WindowRequest asked = windowAfterFullscreenStart(windowRequest(true, 1024, 0));
    EXPECT_FALSE(asked.fullscreen);
    EXPECT_EQ(asked.width, 1024);
    EXPECT_EQ(asked.height, 0);
}

// The settings' request through the desktop's fit, on a 1920 x 1080 monitor
// under a 40 px top panel, with a frame of 1 px borders and a 20 px title.
TEST(WindowRequestFitted, ASideNotGivenFillsTheFreeArea) {
    const ScreenRect monitor{0, 0, 1920, 1080};
    const ScreenRect free{0, 40, 1920, 1040};
    const FrameExtents frame{1, 1, 20, 1};
    struct Case {
        const char* what;
        WindowRequest request;
        ScreenRect want;
    };
    const Case cases[] = {
        {"no size: the whole free area", windowRequest(false, 0, 0), {0, 40, 1918, 1019}},
        {"the width alone: as high as fits", windowRequest(false, 800, 0), {559, 40, 800, 1019}},
        {"F11 from a full-screen start",
         windowAfterFullscreenStart(windowRequest(true, 0, 0)),
         {319, 189, 1280, 720}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ScreenRect got = planWindow(c.request, monitor, free, frame);
        EXPECT_EQ(got, c.want) << got.width << " x " << got.height << " at " << got.x << ", " << got.y;
    }
}

}  // namespace
