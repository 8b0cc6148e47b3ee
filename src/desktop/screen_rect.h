#pragma once

#include <string>

// A rectangle of pixels: of the X screen, in root window pixels, or of the
// game's window and the frames drawn for it. Its sums are taken in 64 bits:
// a rectangle read from another client's property may hold any 32-bit
// values until screenRectFrom() has judged it.
struct ScreenRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    long long right() const { return static_cast<long long>(x) + width; }
    long long bottom() const { return static_cast<long long>(y) + height; }
    long long centreX() const { return x + static_cast<long long>(width) / 2; }
    long long centreY() const { return y + static_cast<long long>(height) / 2; }
    bool contains(long long px, long long py) const { return px >= x && py >= y && px < right() && py < bottom(); }
    // True when `inner` lies wholly inside this one.
    bool contains(const ScreenRect& inner) const {
        return inner.x >= x && inner.y >= y && inner.right() <= right() && inner.bottom() <= bottom();
    }
    bool empty() const { return width <= 0 || height <= 0; }
    bool operator==(const ScreenRect& o) const {
        return x == o.x && y == o.y && width == o.width && height == o.height;
    }
    bool operator!=(const ScreenRect& o) const { return !(*this == o); }
};

// The intersection of two rectangles; empty when they do not meet.
ScreenRect intersect(const ScreenRect& a, const ScreenRect& b);

// The smallest rectangle holding both; an empty one adds nothing.
ScreenRect boundingBox(const ScreenRect& a, const ScreenRect& b);

// Whether a value could be a place or a size on an X screen at all: the X
// protocol carries positions in 16 signed bits and sizes in 16 unsigned bits.
constexpr bool plausibleCoordinate(long v) { return v >= -32768 && v <= 32767; }
constexpr bool plausibleSize(long v) { return v >= 0 && v <= 65535; }

// A rectangle another client gave (a work area, a monitor); empty when it is
// nonsense (a size of 0 or less, or a value no X screen can hold), so that
// it counts as absent.
ScreenRect screenRectFrom(long x, long y, long width, long height);

// "W x H at X, Y", for the game's log lines.
std::string describeRect(const ScreenRect& rect);
