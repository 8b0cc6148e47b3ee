#pragma once

#include <irrlicht.h>

#include "gui/display_class.h"

// Everything the picture is laid out by for one render size, decided once by
// layoutFor(): the scene's depth, the camera, the font and checkmark to use
// and the checkbox's square. Whoever lays out takes a Layout; nobody else
// asks the driver for the size, so a resize is one new value.
struct Layout {
    irr::core::dimension2du size;  // the render size, in pixels
    DisplayClass displayClass = DisplaySmall;
    irr::f32 textDepth = 0.0f;  // how far the plane stands back by the window's shape
    const char* fontPath = nullptr;
    const char* checkmarkPath = nullptr;
    irr::s32 checkBoxWidth = 0;    // the tick's square grows with the width
    irr::f32 cameraAspect = 1.0f;  // width / height
    irr::f32 cameraFar = 0.0f;     // far enough for the plane
    irr::f32 planeZ() const;       // where the backdrop plane stands
    irr::f32 textZ() const;        // the text plane, just in front of it

    bool operator==(const Layout& other) const;
    bool operator!=(const Layout& other) const { return !(*this == other); }
};

// The layout for a render size of `size`. A size with a zero side has no
// shape: it gets the depth and aspect of nothing (0 and 1).
Layout layoutFor(const irr::core::dimension2du& size);
