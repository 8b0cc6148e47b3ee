/*
 * Sorts a screen size into small, medium or large by its diagonal, and holds the font and
 * checkmark paths for each class, listed small to large to match the enum's values 0, 1 and 2.
 */
#include "gui/display_class.h"

#include <cmath>

const char* const FontPaths[3] = {
    "fonts/font_comic_16.xml",
    "fonts/font_comic_20.xml",
    "fonts/font_comic_24.xml",
};

const char* const CheckmarkPaths[3] = {
    "icons/checkmark_24.png",
    "icons/checkmark_32.png",
    "icons/checkmark_48.png",
};

DisplayClass classifyDisplay(irr::s32 width, irr::s32 height) {
    // Squared in 64 bits: a 32-bit sum would overflow for absurd sizes.
    const long long squared = static_cast<long long>(width) * width + static_cast<long long>(height) * height;
    // 1920 x 1080 gives a diagonal of 2202.9, which truncates to 2202, so it is large.
    const long long diagonal = static_cast<long long>(std::sqrt(static_cast<irr::f32>(squared)));
    if (diagonal <= 1439) {
        return DisplaySmall;
    }
    if (diagonal >= 1921) {
        return DisplayLarge;
    }
    return DisplayMedium;
}
