/*
 * Combines and builds rectangles. intersect and boundingBox take their sides in 64 bits and clamp
 * widths that exceed an int. screenRectFrom turns another client's numbers into a rectangle, or an
 * empty one, and describeRect formats a rectangle for the log.
 */
#include "desktop/screen_rect.h"

#include <algorithm>
#include <limits>

namespace {

// The sides of two rectangles far apart may not fit an int: they saturate.
int saturated(long long side) {
    // Only the upper end is clamped; both callers pass a difference already known to be positive.
    return static_cast<int>(std::min<long long>(side, std::numeric_limits<int>::max()));
}

}  // namespace

ScreenRect intersect(const ScreenRect& a, const ScreenRect& b) {
    const long long left = std::max(a.x, b.x);
    const long long top = std::max(a.y, b.y);
    const long long right = std::min(a.right(), b.right());
    const long long bottom = std::min(a.bottom(), b.bottom());
    // Rectangles that only touch share no pixel. For example, {0,0,10,10} and {10,0,5,5} give
    // right 10 and left 10, so the result is empty.
    if (right <= left || bottom <= top) {
        return {};
    }
    return {static_cast<int>(left), static_cast<int>(top), saturated(right - left), saturated(bottom - top)};
}

ScreenRect boundingBox(const ScreenRect& a, const ScreenRect& b) {
    if (a.empty()) {
        return b;
    }
    if (b.empty()) {
        return a;
    }
    const int left = std::min(a.x, b.x);
    const int top = std::min(a.y, b.y);
    return {left, top, saturated(std::max(a.right(), b.right()) - left),
            saturated(std::max(a.bottom(), b.bottom()) - top)};
}

ScreenRect screenRectFrom(long x, long y, long width, long height) {
    if (!plausibleCoordinate(x) || !plausibleCoordinate(y) || !plausibleSize(width) || !plausibleSize(height) ||
        width == 0 || height == 0) {
        return {};
    }
    return {static_cast<int>(x), static_cast<int>(y), static_cast<int>(width), static_cast<int>(height)};
}

std::string describeRect(const ScreenRect& r) {
    return std::to_string(r.width) + " x " + std::to_string(r.height) + " at " + std::to_string(r.x) + ", " +
           std::to_string(r.y);
}
