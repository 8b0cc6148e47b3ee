#pragma once

#include <vector>

struct _XDisplay;

// The border a window manager puts around a window, in pixels on each side.
struct FrameExtents {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;

    bool none() const { return left == 0 && right == 0 && top == 0 && bottom == 0; }
    bool operator==(const FrameExtents& o) const {
        return left == o.left && right == o.right && top == o.top && bottom == o.bottom;
    }
};

// The frame that _NET_FRAME_EXTENTS values (left, right, top, bottom)
// describe; none when there are not four or any is no size a screen can
// hold (another client wrote them).
FrameExtents frameExtentsFrom(const std::vector<long>& values);

// The frame the window manager says it put around `window` now; none when it
// says nothing.
FrameExtents readFrameExtents(_XDisplay* display, unsigned long window);

// The frame the running window manager will put around a new window of a
// fixed size with no maximize (as the game's window is in windowed play), asked
// for a window that is never shown (_NET_REQUEST_FRAME_EXTENTS) and waited
// for a moment; no frame when no window manager runs or it does not say.
FrameExtents expectedFrame(_XDisplay* display);
