// The window icon compiled into the game, as _NET_WM_ICON wants it: width,
// height, then ARGB pixels row by row, for every size the build draws.
#include <gtest/gtest.h>

#include "desktop/window_icon.h"

namespace {

TEST(WindowIcon, EverySizeInTurnWithItsPixels) {
    std::size_t at = 0;
    for (const int size : WindowIconSizes) {
        const unsigned long side = static_cast<unsigned long>(size);
        ASSERT_LT(at + 2, WindowIconDataLength) << "no icon of " << size << " px";
        EXPECT_EQ(WindowIconData[at], side);
        EXPECT_EQ(WindowIconData[at + 1], side);
        const unsigned long* pixels = &WindowIconData[at + 2];
        // A round badge: clear in the corners, opaque in the middle; ARGB
        // in the low 32 bits of each value.
        EXPECT_EQ(pixels[0] >> 24, 0u) << size << " px";
        EXPECT_EQ(pixels[side / 2 * side + side / 2] >> 24, 0xFFu) << size << " px";
        EXPECT_EQ(pixels[side / 2 * side + side / 2] >> 32, 0u) << size << " px";
        at += 2 + side * side;
    }
    EXPECT_EQ(at, WindowIconDataLength);
}

}  // namespace
