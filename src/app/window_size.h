#pragma once

#include <irrTypes.h>

// Smallest window the screens can be laid out in; below it (a settings
// file asking for 1 x 1, say) the controls and texts cannot be placed.
constexpr irr::s32 MinWindowWidth = 640;
constexpr irr::s32 MinWindowHeight = 480;
