/*
 * Works out a Layout from a render size, and compares two layouts field by field so a caller can
 * tell whether a new size changes anything.
 */
#include "gui/layout.h"

#include "gui/display_geometry.h"

using namespace irr;

f32 Layout::planeZ() const { return BackdropBaseDistance + textDepth; }

f32 Layout::textZ() const { return TextPlaneDistance + textDepth; }

bool Layout::operator==(const Layout& other) const {
    // Every field counts. The two paths are compared as pointers, not as text.
    return size == other.size && displayClass == other.displayClass && textDepth == other.textDepth &&
           fontPath == other.fontPath && checkmarkPath == other.checkmarkPath &&
           checkBoxWidth == other.checkBoxWidth && cameraAspect == other.cameraAspect &&
           cameraFar == other.cameraFar;
}

Layout layoutFor(const core::dimension2du& size) {
    const s32 width = static_cast<s32>(size.Width);
    const s32 height = static_cast<s32>(size.Height);
    Layout layout;
    layout.size = size;
    layout.displayClass = classifyDisplay(width, height);
    layout.textDepth = textDepthForWindow(width, height);
    layout.fontPath = FontPaths[layout.displayClass];
    layout.checkmarkPath = CheckmarkPaths[layout.displayClass];
    // For example, a window 1920 pixels wide gets a 60-pixel square; integer division drops the
    // remainder.
    layout.checkBoxWidth = width / 32;
    // A zero height would divide by zero, so the aspect falls back to 1.
    layout.cameraAspect = height > 0 ? static_cast<f32>(width) / static_cast<f32>(height) : 1.0f;
    layout.cameraFar = cameraFarValue(layout.textDepth);
    return layout;
}
