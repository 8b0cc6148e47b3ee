#include "desktop/window_plan.h"

#include <algorithm>

namespace {

int fitted(int wanted, int room) { return wanted <= 0 ? room : std::min(wanted, room); }

}  // namespace

ScreenRect planWindow(bool fullscreen, int width, int height, const ScreenRect& monitor,
                      const ScreenRect& workArea) {
    if (fullscreen) {
        return monitor;
    }
    const ScreenRect room = workArea.empty() ? monitor : workArea;
    const int w = fitted(width, room.width);
    const int h = fitted(height, room.height);
    return {room.x + (room.width - w) / 2, room.y + (room.height - h) / 2, w, h};
}
