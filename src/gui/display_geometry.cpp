#include "gui/display_geometry.h"

irr::f32 textDepthForWindow(irr::s32 width, irr::s32 height) {
    const irr::f32 ratio = static_cast<irr::f32>(width) / static_cast<irr::f32>(height);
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
