#include "desktop/screen_rect.h"

#include <algorithm>
#include <limits>

ScreenRect intersect(const ScreenRect& a, const ScreenRect& b) {
    const long long left = std::max(a.x, b.x);
    const long long top = std::max(a.y, b.y);
    const long long right = std::min(a.right(), b.right());
    const long long bottom = std::min(a.bottom(), b.bottom());
    if (right <= left || bottom <= top) {
        return {};
    }
    // The sides of two rectangles far apart may not fit an int: they
    // saturate.
    const long long most = std::numeric_limits<int>::max();
    return {static_cast<int>(left), static_cast<int>(top), static_cast<int>(std::min(right - left, most)),
            static_cast<int>(std::min(bottom - top, most))};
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
