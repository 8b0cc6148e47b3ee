#pragma once

#include <irrTypes.h>

// Display size classes by the screen diagonal; each has its own font and
// checkmark size.
enum DisplayClass : irr::u32 {
    DisplaySmall = 0,   // diagonal up to 1439 pixels
    DisplayMedium = 1,  // 1440 to 1920
    DisplayLarge = 2,   // 1921 and up
};

// The class of a width x height screen, from its diagonal truncated to whole
// pixels (so 1920.5 is still medium).
DisplayClass classifyDisplay(irr::s32 width, irr::s32 height);

extern const char* const FontPaths[3];
extern const char* const CheckmarkPaths[3];
