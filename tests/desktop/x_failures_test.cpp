// What is released when the display is lost: the hook of whoever set it
// last, and the one it replaced again once they are gone.
#include <gtest/gtest.h>

#include <cstdio>

#include "desktop/x_failures.h"

namespace {

void say(const char* what) {
    std::fputs(what, stderr);
    std::fflush(stderr);
}

TEST(ReleaseOnDisplayLossDeathTest, AHookPutsBackTheOneItReplaced) {
    EXPECT_EXIT(
        {
            ReleaseOnDisplayLoss outer([] { say("outer released"); });
            {
                ReleaseOnDisplayLoss inner([] { say("inner released"); });
            }
            endAtOnce(7);
        },
        ::testing::ExitedWithCode(7), "^outer released$");
    EXPECT_EXIT(
        {
            ReleaseOnDisplayLoss outer([] { say("outer released"); });
            ReleaseOnDisplayLoss inner([] { say("inner released"); });
            endAtOnce(7);
        },
        ::testing::ExitedWithCode(7), "^inner released$");
    EXPECT_EXIT(
        {
            {
                ReleaseOnDisplayLoss gone([] { say("released"); });
            }
            endAtOnce(7);
        },
        ::testing::ExitedWithCode(7), "^$");
}

}  // namespace
