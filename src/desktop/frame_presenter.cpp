/*
 * Sets up once from the window's own visual and depth, a WindowImage and a GC with no exposure
 * events; when that setup fails, usable() stays false and the engine must draw. present() sends a
 * rectangle of the image. keep() copies the whole image into a pixmap on the server, made lazily
 * per slot at the image's size, and presentKept() copies back from it inside the server. resize()
 * drops those pixmaps because they hold the old size. presentOnce() bypasses the image and wraps
 * the caller's pixels in a throwaway XImage.
 */
#include "desktop/frame_presenter.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "desktop/window_image.h"

FramePresenter::FramePresenter(_XDisplay* connection, unsigned long gameWindow)
    : display(connection), window(gameWindow) {
    XWindowAttributes attributes;
    // A failed read leaves gc, visual and image null, so usable() is false and every sending
    // method does nothing.
    if (!XGetWindowAttributes(display, window, &attributes)) {
        return;
    }
    depth = attributes.depth;
    visual = attributes.visual;
    image = std::make_unique<WindowImage>(display, visual, depth);
    // A copy raises no exposure events: the game knows what it copies.
    XGCValues values{};
    values.graphics_exposures = False;
    gc = XCreateGC(display, window, GCGraphicsExposures, &values);
}

FramePresenter::~FramePresenter() {
    // Kept pixmaps are freed first, on the connection that outlives this object.
    dropKept();
    image.reset();
    if (gc) {
        XFreeGC(display, static_cast<GC>(gc));
    }
}

bool FramePresenter::usable() const { return gc && image && image->fitsVisual(); }

bool FramePresenter::resize(int width, int height) {
    // keep() creates a slot's pixmap only when the slot is zero, so a pixmap of the old size would
    // otherwise be reused for an image of the new size.
    dropKept();
    return usable() && image->make(width, height);
}

bool FramePresenter::sharedMemory() const { return image && image->sharedMemory(); }

std::uint8_t* FramePresenter::pixels() { return image ? image->pixels() : nullptr; }

int FramePresenter::pitch() const { return image ? image->pitch() : 0; }

void FramePresenter::present(const ScreenRect& rect) {
    if (image && image->made()) {
        image->put(window, gc, rect);
        XFlush(display);
    }
}

void FramePresenter::presentOnce(const std::uint8_t* pixels, int width, int height, int pitch) {
    if (!usable() || !pixels || width <= 0 || height <= 0) {
        return;
    }
    // 32-bit pad with the caller's pitch; the XImage borrows the pixels rather than copying them.
    XImage* frame = XCreateImage(display, static_cast<Visual*>(visual), static_cast<unsigned>(depth), ZPixmap, 0,
                                 reinterpret_cast<char*>(const_cast<std::uint8_t*>(pixels)),
                                 static_cast<unsigned>(width), static_cast<unsigned>(height), 32, pitch);
    if (!frame) {
        return;
    }
    XPutImage(display, window, static_cast<GC>(gc), frame, 0, 0, 0, 0, static_cast<unsigned>(width),
              static_cast<unsigned>(height));
    XFlush(display);
    // Without this, XDestroyImage would free a buffer this object never owned.
    frame->data = nullptr;  // the caller's
    XDestroyImage(frame);
}

void FramePresenter::keep(int slot) {
    if (!image || !image->made() || slot < 0 || slot >= KeptSlots) {
        return;
    }
    unsigned long& pixmap = pixmaps[static_cast<std::size_t>(slot)];
    // Created at the first keep after a resize or drop; later keeps into the slot overwrite the
    // same pixmap.
    if (!pixmap) {
        pixmap = XCreatePixmap(display, window, static_cast<unsigned>(image->width()),
                               static_cast<unsigned>(image->height()), static_cast<unsigned>(depth));
    }
    image->put(pixmap, gc, {0, 0, image->width(), image->height()});
}

void FramePresenter::presentKept(int slot, const ScreenRect& rect) {
    if (slot < 0 || slot >= KeptSlots || !pixmaps[static_cast<std::size_t>(slot)] || rect.empty()) {
        return;
    }
    // Source and destination share the same origin, so a rect of {10, 20, 100, 50} takes the
    // pixmap's 100 x 50 at (10, 20) to the window's (10, 20).
    XCopyArea(display, pixmaps[static_cast<std::size_t>(slot)], window, static_cast<GC>(gc), rect.x, rect.y,
              static_cast<unsigned>(rect.width), static_cast<unsigned>(rect.height), rect.x, rect.y);
    XFlush(display);
}

void FramePresenter::dropKept() {
    for (unsigned long& pixmap : pixmaps) {
        if (pixmap) {
            XFreePixmap(display, pixmap);
            // Zero marks an empty slot, which keep() and presentKept() test.
            pixmap = 0;
        }
    }
}
