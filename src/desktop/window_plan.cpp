#include "desktop/window_plan.h"

#include <algorithm>

#include "common/window_size.h"

namespace {

struct Size {
    int width;
    int height;
};

// A side of 0 or less takes the whole room. A window asked with both sides
// that does not fit shrinks as a whole, so it keeps the shape asked for.
// Never below the smallest window.
Size fitted(int width, int height, int roomWidth, int roomHeight) {
    Size size{width <= 0 ? roomWidth : std::min(width, roomWidth),
              height <= 0 ? roomHeight : std::min(height, roomHeight)};
    if (width > 0 && height > 0 && (width > roomWidth || height > roomHeight)) {
        const double scale =
            std::min(static_cast<double>(roomWidth) / width, static_cast<double>(roomHeight) / height);
        size = {static_cast<int>(width * scale), static_cast<int>(height * scale)};
    }
    return {std::max(size.width, MinWindowWidth), std::max(size.height, MinWindowHeight)};
}

// Centred in the room; a window larger than the room starts at its corner.
int centred(int start, int room, int size) { return start + std::max(0, (room - size) / 2); }

}  // namespace

ScreenRect planWindow(const WindowRequest& request, const ScreenRect& monitor, const ScreenRect& workArea,
                      const FrameExtents& frame) {
    if (request.fullscreen) {
        return {monitor.x, monitor.y, std::max(monitor.width, MinWindowWidth),
                std::max(monitor.height, MinWindowHeight)};
    }
    const ScreenRect room = workArea.empty() ? monitor : workArea;
    const int frameWidth = frame.left + frame.right;
    const int frameHeight = frame.top + frame.bottom;
    const Size size = fitted(request.width, request.height, room.width - frameWidth, room.height - frameHeight);
    return {centred(room.x, room.width, size.width + frameWidth),
            centred(room.y, room.height, size.height + frameHeight), size.width, size.height};
}
