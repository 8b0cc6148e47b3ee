#include "gui/display_geometry.h"

#include <algorithm>
#include <cmath>

namespace {

// tan of half the camera's vertical field of view (72 degrees).
const double HalfViewSlope = std::tan(36.0 * 3.14159265358979323846 / 180.0);
// The backdrop plane's half width, in scene units.
const double PlaneHalfWidth = 960.0;
// The share of the plane's width the table's depth may leave outside the
// window: the sides of the picture hold no text, but a narrower window
// would cut into the sheet's labels.
const double LargestSideCut = 0.1;

irr::f32 tableDepth(irr::f32 ratio) {
    // The upper bounds are compared in double on purpose: 1300 x 1000 gives a
    // float ratio of 1.29999995, which must stay below 1.3.
    const double wide = ratio;
    if (ratio >= 1.0f && wide < 1.3) {
        return 199.0f;
    }
    if (wide >= 1.3 && wide < 1.47) {
        return 165.0f;
    }
    return 0.0f;
}

// The share of the plane's width that shows in a window of `ratio` with the
// plane at `depth`.
double shownWidth(double ratio, irr::f32 depth) {
    return (BackdropBaseDistance + depth) * HalfViewSlope * ratio / PlaneHalfWidth;
}

}  // namespace

irr::f32 textDepthForWindow(irr::s32 width, irr::s32 height) {
    const irr::f32 ratio = static_cast<irr::f32>(width) / static_cast<irr::f32>(height);
    const irr::f32 depth = tableDepth(ratio);
    if (!(ratio > 0.0f) || std::isinf(ratio) || shownWidth(ratio, depth) >= 1.0 - LargestSideCut) {
        return depth;
    }
    // Narrow (portrait or nearly square): the plane moves back until its
    // whole width shows.
    return static_cast<irr::f32>(PlaneHalfWidth / (HalfViewSlope * ratio) - BackdropBaseDistance);
}

irr::f32 cameraFarValue(irr::f32 textDepth) {
    // 1100 for every depth of the table; beyond it, a margin past the plane.
    return std::max(1100.0f, BackdropBaseDistance + textDepth + 50.0f);
}
