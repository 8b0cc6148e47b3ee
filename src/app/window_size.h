#pragma once

#include <dimension2d.h>
#include <irrTypes.h>

// Smallest window the screens can be laid out in; below it (a settings
// file asking for 1 x 1, say) the controls and texts cannot be placed.
constexpr irr::s32 MinWindowWidth = 640;
constexpr irr::s32 MinWindowHeight = 480;

// True when a window of width x height can be opened on a screen of
// `screen` pixels: no smaller than the minimum and no larger than the screen.
bool isUsableWindowSize(irr::s32 width, irr::s32 height, irr::core::dimension2du screen);
