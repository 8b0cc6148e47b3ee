#pragma once

#include <irrTypes.h>

// Distance of the backdrop plane from the camera before the depth offset.
constexpr irr::f32 BackdropBaseDistance = 826.0f;
// Text nodes and control anchors stand this far in front of the backdrop.
constexpr irr::f32 TextPlaneDistance = 823.0f;
// How far the camera sees: far enough for the backdrop wherever it stands.
irr::f32 cameraFarValue(irr::f32 textDepth);

// The depth offset that makes the 1920 x 1200 backdrop fill a window of this
// shape: 199 for aspect ratios in [1.0, 1.3), 165 for [1.3, 1.47), else 0;
// except where that would cut more than a tenth of the plane's width off (a
// portrait or nearly square window): there the whole width shows.
// 0 for a size with no aspect (0 x 0).
irr::f32 textDepthForWindow(irr::s32 width, irr::s32 height);
