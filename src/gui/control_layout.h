#pragma once

#include <irrlicht.h>

// Pure layout arithmetic: every control is sized from the font's measure of
// "X" and centred on a projected anchor. No pixel tables anywhere.

// A menu or options control: 8 "X" widths by 1.75 "X" heights, centred on
// `centre`; an odd height puts the extra pixel below the centre.
irr::core::recti controlRect(const irr::core::dimension2du& letterX, const irr::core::position2di& centre);

// The "+" and "-" point buttons of a character sheet row whose value text is
// centred on `value`: each twice as wide as "X" and as high, the "+" centre
// 1.1 button widths right of the value, the "-" 1.1 widths further.
struct PointButtonRects {
    irr::core::recti plus;
    irr::core::recti minus;
};
PointButtonRects pointButtonRects(const irr::core::dimension2du& letterX, const irr::core::position2di& value);

// `box` grown evenly about its centre to at least `contentWidth` pixels, so a
// caption longer than the box is not cut off; a wide enough box is unchanged.
irr::core::recti widenedToFit(const irr::core::recti& box, irr::s32 contentWidth);
