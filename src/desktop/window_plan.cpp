#include "desktop/window_plan.h"

#include <algorithm>

namespace {

int fitted(int wanted, int room) { return wanted <= 0 ? room : std::min(wanted, room); }

}  // namespace

ScreenRect planWindow(bool fullscreen, int width, int height, const ScreenRect& monitor,
                      const ScreenRect& workArea, const FrameExtents& frame) {
    if (fullscreen) {
        return monitor;
    }
    const ScreenRect room = workArea.empty() ? monitor : workArea;
    const int frameWidth = frame.left + frame.right;
    const int frameHeight = frame.top + frame.bottom;
    const int w = fitted(width, room.width - frameWidth);
    const int h = fitted(height, room.height - frameHeight);
    return {room.x + (room.width - w - frameWidth) / 2, room.y + (room.height - h - frameHeight) / 2, w, h};
}
