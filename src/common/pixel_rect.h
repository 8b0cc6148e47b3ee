#pragma once

#include <algorithm>

// A rectangle of a frame's pixels: its left column, top row, width and
// height. Empty when either side is 0 or less.
struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool empty() const { return width <= 0 || height <= 0; }
    int right() const { return x + width; }
    int bottom() const { return y + height; }
    bool operator==(const PixelRect& other) const {
        return (empty() && other.empty()) ||
               (x == other.x && y == other.y && width == other.width && height == other.height);
    }
    bool operator!=(const PixelRect& other) const { return !(*this == other); }
};

// The smallest rectangle holding both; an empty one adds nothing.
inline PixelRect boundingBox(const PixelRect& a, const PixelRect& b) {
    if (a.empty()) {
        return b;
    }
    if (b.empty()) {
        return a;
    }
    const int left = std::min(a.x, b.x);
    const int top = std::min(a.y, b.y);
    return {left, top, std::max(a.right(), b.right()) - left, std::max(a.bottom(), b.bottom()) - top};
}

// The part of `a` inside `b`; empty when they do not meet.
inline PixelRect intersection(const PixelRect& a, const PixelRect& b) {
    const int left = std::max(a.x, b.x);
    const int top = std::max(a.y, b.y);
    const PixelRect inside{left, top, std::min(a.right(), b.right()) - left, std::min(a.bottom(), b.bottom()) - top};
    return inside.empty() ? PixelRect{} : inside;
}
