#pragma once

#include <irrlicht.h>

// Distance of the backdrop plane from the camera before the depth offset.
constexpr irr::f32 BackdropBaseDistance = 826.0f;
// Text nodes and control anchors stand this far in front of the backdrop.
constexpr irr::f32 TextPlaneDistance = 823.0f;

// The depth offset that makes the 1920 x 1200 backdrop fill a window of this
// shape: 199 for aspect ratios in [1.0, 1.3), 165 for [1.3, 1.47), else 0.
irr::f32 textDepthForWindow(irr::s32 width, irr::s32 height);

// Smallest window the screens can be laid out in; below it (a settings
// file asking for 1 x 1, say) the controls and texts cannot be placed.
constexpr irr::s32 MinWindowWidth = 640;
constexpr irr::s32 MinWindowHeight = 480;

// True when a window of width x height can be opened on a screen of
// `screen` pixels: no smaller than the minimum and no larger than the screen.
bool isUsableWindowSize(irr::s32 width, irr::s32 height, irr::core::dimension2du screen);
