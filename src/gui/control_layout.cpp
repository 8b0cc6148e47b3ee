/*
 * Turns the font's measure of "X" and a projected anchor point into control rectangles: a menu
 * control, the pair of point buttons beside a sheet value, and a box widened to fit its caption.
 * The functions keep no state and use only integer pixel results, so any layout pass can call them
 * again with new measures.
 */
#include "gui/control_layout.h"

using namespace irr;

core::recti controlRect(const core::dimension2du& letterX, const core::position2di& centre) {
    const u32 width = 8 * letterX.Width;
    // Truncated toward zero: an "X" 15 pixels high gives 26.25, so the control is 26 high.
    const u32 height = static_cast<u32>(static_cast<double>(letterX.Height) * 1.75);
    const s32 left = centre.X - static_cast<s32>(width / 2);
    const s32 top = centre.Y - static_cast<s32>(height / 2);
    return core::recti(left, top, left + static_cast<s32>(width), top + static_cast<s32>(height));
}

PointButtonRects pointButtonRects(const core::dimension2du& letterX, const core::position2di& value) {
    const u32 width = 2 * letterX.Width;
    const u32 height = letterX.Height;
    const s32 top = value.Y - static_cast<s32>(height / 2);
    const s32 bottom = top + static_cast<s32>(height);
    // Each centre is truncated on its own, so the two steps can differ by one.
    const s32 plusCentre = static_cast<s32>(value.X + 1.1 * width);
    const s32 minusCentre = static_cast<s32>(plusCentre + 1.1 * width);
    const auto around = [&](s32 centre) {
        const s32 left = centre - static_cast<s32>(width / 2);
        return core::recti(left, top, left + static_cast<s32>(width), bottom);
    };
    return {around(plusCentre), around(minusCentre)};
}

core::recti widenedToFit(const core::recti& box, s32 contentWidth) {
    const s32 missing = contentWidth - box.getWidth();
    if (missing <= 0) {
        return box;
    }
    // An odd shortfall puts the extra pixel on the right: 5 missing pixels move the left edge out
    // by 2 and the right edge by 3.
    const s32 left = box.UpperLeftCorner.X - missing / 2;
    return core::recti(left, box.UpperLeftCorner.Y, left + contentWidth, box.LowerRightCorner.Y);
}
