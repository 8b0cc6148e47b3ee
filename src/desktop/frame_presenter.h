#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "desktop/screen_rect.h"

struct _XDisplay;
class WindowImage;

// Puts the software renderer's frames into the game's window on the game's
// own connection, instead of the engine's whole-window XPutImage: the game
// writes a frame (or the part of it that changed) into the image here and
// sends only the rectangles that changed, through shared memory where the X
// server offers it. It also keeps up to KeptSlots whole frames in pixmaps on
// the server, so that a picture shown before comes back by a copy inside the
// server, without the frame being drawn or sent again.
class FramePresenter {
public:
    static constexpr int KeptSlots = 2;

    // For `window` on `display` (the game's connection, which outlives it).
    FramePresenter(_XDisplay* display, unsigned long window);
    ~FramePresenter();
    FramePresenter(const FramePresenter&) = delete;
    FramePresenter& operator=(const FramePresenter&) = delete;

    // True when the window takes the renderer's pixels as they are; when
    // false the engine's own present must draw.
    bool usable() const;
    // The frame's size from now on: the image is remade, the kept frames
    // dropped. False when no image could be had.
    bool resize(int width, int height);
    bool sharedMemory() const;

    // The image's pixels and bytes a row; see WindowImage::pixels.
    std::uint8_t* pixels();
    int pitch() const;

    // Sends `rect` of the image to the window.
    void present(const ScreenRect& rect);
    // Sends a whole frame held elsewhere (`width` x `height` 32-bit pixels,
    // `pitch` bytes a row) through the connection, as the engine would: for
    // a picture shown once, which needs no image of its own here.
    void presentOnce(const std::uint8_t* pixels, int width, int height, int pitch);
    // Keeps the whole image as it is in `slot`, on the server.
    void keep(int slot);
    // Shows `rect` of the frame kept in `slot`.
    void presentKept(int slot, const ScreenRect& rect);
    // Forgets every kept frame and frees its pixmap.
    void dropKept();

private:
    _XDisplay* display;
    unsigned long window;
    void* gc = nullptr;
    void* visual = nullptr;
    int depth = 0;
    std::unique_ptr<WindowImage> image;
    std::array<unsigned long, KeptSlots> pixmaps{};
};
