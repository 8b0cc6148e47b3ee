#pragma once

#include <cstdint>

#include "desktop/screen_rect.h"

struct _XDisplay;
struct _XImage;

// A client-side picture the size of a frame, 32-bit pixels (0xAARRGGBB in
// the machine's order, as the software renderer draws them), sent a
// rectangle at a time to a window or pixmap. It lives in memory shared with
// the X server (MIT-SHM) where the server offers it, so a put copies nothing
// through the connection; elsewhere (a remote display, shared memory
// refused) it is plain memory sent with XPutImage.
class WindowImage {
public:
    // An image for drawables of `depth` on `visual` (an X Visual*); make()
    // gives it a size.
    WindowImage(_XDisplay* display, void* visual, int depth);
    ~WindowImage();
    WindowImage(const WindowImage&) = delete;
    WindowImage& operator=(const WindowImage&) = delete;

    // True when the visual's pixels are the renderer's 32-bit ones: only
    // then can an image be made.
    bool fitsVisual() const;
    // (Re)makes the image at `width` x `height`; false when no image could
    // be had (none is then held).
    bool make(int width, int height);
    bool made() const { return image != nullptr; }
    int width() const;
    int height() const;
    bool sharedMemory() const { return shared; }

    // The pixels, `pitch()` bytes a row, to be written only between puts:
    // the first call after a put waits until the X server has read it.
    std::uint8_t* pixels();
    int pitch() const;

    // Sends `rect` of the image to the same place of `drawable`, with `gc`.
    void put(unsigned long drawable, void* gc, const ScreenRect& rect);

private:
    bool makeShared(int width, int height);
    bool makePlain(int width, int height);
    void release();

    _XDisplay* display;
    void* visual;
    int depth;
    _XImage* image = nullptr;
    bool shared = false;
    // The shared segment (an XShmSegmentInfo), while one is attached.
    struct Segment;
    Segment* segment = nullptr;
    bool putPending = false;
    // Shared memory was refused once: not asked again.
    bool sharedRefused = false;
};
