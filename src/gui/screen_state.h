#pragma once

#include <irrTypes.h>

// The screens of the game. ScreenPlaying has no screen and is never entered.
enum ScreenState : irr::u32 {
    ScreenSplash = 0,
    ScreenTitle = 1,
    ScreenMenu = 2,
    ScreenPlaying = 3,
    ScreenCharacterSheet = 4,
    ScreenOptions = 5,
};

// How many values ScreenState has.
constexpr irr::u32 ScreenStateCount = 6;
