#include "desktop/window_plan.h"

#include <algorithm>

#include "common/window_size.h"

namespace {

int fitted(int wanted, int room, int least) { return std::max(wanted <= 0 ? room : std::min(wanted, room), least); }

// Centred in the room; a window larger than the room starts at its corner.
int centred(int start, int room, int size) { return start + std::max(0, (room - size) / 2); }

}  // namespace

ScreenRect planWindow(bool fullscreen, int width, int height, const ScreenRect& monitor,
                      const ScreenRect& workArea, const FrameExtents& frame) {
    if (fullscreen) {
        return {monitor.x, monitor.y, std::max(monitor.width, MinWindowWidth), std::max(monitor.height, MinWindowHeight)};
    }
    const ScreenRect room = workArea.empty() ? monitor : workArea;
    const int frameWidth = frame.left + frame.right;
    const int frameHeight = frame.top + frame.bottom;
    const int w = fitted(width, room.width - frameWidth, MinWindowWidth);
    const int h = fitted(height, room.height - frameHeight, MinWindowHeight);
    return {centred(room.x, room.width, w + frameWidth), centred(room.y, room.height, h + frameHeight), w, h};
}
