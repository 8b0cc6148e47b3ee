#include "desktop/window_image.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <cstdlib>

#include "common/log.h"
#include "desktop/x_failures.h"

struct WindowImage::Segment {
    XShmSegmentInfo info{};
};

WindowImage::WindowImage(_XDisplay* connection, void* imageVisual, int imageDepth)
    : display(connection), visual(imageVisual), depth(imageDepth) {}

WindowImage::~WindowImage() { release(); }

// The renderer draws 0xAARRGGBB words; the image takes them as they are only
// where the server stores pixels the same way.
bool WindowImage::fitsVisual() const {
    const Visual* v = static_cast<const Visual*>(visual);
    const int order = ImageByteOrder(display);
    const std::uint16_t probe = 1;
    const bool hostLsbFirst = *reinterpret_cast<const unsigned char*>(&probe) == 1;
    return v && (depth == 24 || depth == 32) && v->red_mask == 0xFF0000 && v->green_mask == 0xFF00 &&
           v->blue_mask == 0xFF && (order == LSBFirst) == hostLsbFirst;
}

bool WindowImage::make(int width, int height) {
    release();
    if (width <= 0 || height <= 0 || !fitsVisual()) {
        return false;
    }
    if (!sharedRefused && makeShared(width, height)) {
        return true;
    }
    return makePlain(width, height);
}

// The segment is marked for removal as soon as the server has attached it:
// it then goes when the last of the two lets go, however the game ends.
bool WindowImage::makeShared(int width, int height) {
    if (!XShmQueryExtension(display)) {
        sharedRefused = true;
        logMessage("The X server offers no shared memory; frames go through the connection");
        return false;
    }
    auto* made = new Segment;
    XImage* shm = XShmCreateImage(display, static_cast<Visual*>(visual), static_cast<unsigned>(depth), ZPixmap,
                                  nullptr, &made->info, static_cast<unsigned>(width), static_cast<unsigned>(height));
    if (!shm || shm->bits_per_pixel != 32) {
        if (shm) {
            XDestroyImage(shm);
        }
        delete made;
        sharedRefused = true;
        return false;
    }
    made->info.shmid = shmget(IPC_PRIVATE, static_cast<size_t>(shm->bytes_per_line) * static_cast<size_t>(height),
                              IPC_CREAT | 0600);
    void* address = made->info.shmid >= 0 ? shmat(made->info.shmid, nullptr, 0) : reinterpret_cast<void*>(-1);
    if (address == reinterpret_cast<void*>(-1)) {
        if (made->info.shmid >= 0) {
            shmctl(made->info.shmid, IPC_RMID, nullptr);
        }
        XDestroyImage(shm);
        delete made;
        sharedRefused = true;
        logMessage("Shared memory for the window's frames cannot be had; frames go through the connection");
        return false;
    }
    made->info.shmaddr = shm->data = static_cast<char*>(address);
    made->info.readOnly = False;
    bool attached = false;
    {
        // A server on another machine cannot reach the segment: it says so
        // with an error, which the trap takes.
        XRequestTrap trap(display);
        attached = XShmAttach(display, &made->info) && !trap.failed();
    }
    shmctl(made->info.shmid, IPC_RMID, nullptr);
    if (!attached) {
        shm->data = nullptr;
        XDestroyImage(shm);
        shmdt(made->info.shmaddr);
        delete made;
        sharedRefused = true;
        logMessage("The X server cannot share memory with the game; frames go through the connection");
        return false;
    }
    image = shm;
    segment = made;
    shared = true;
    return true;
}

bool WindowImage::makePlain(int width, int height) {
    XImage* plain = XCreateImage(display, static_cast<Visual*>(visual), static_cast<unsigned>(depth), ZPixmap, 0,
                                 nullptr, static_cast<unsigned>(width), static_cast<unsigned>(height), 32, 0);
    if (!plain) {
        return false;
    }
    if (plain->bits_per_pixel != 32) {
        XDestroyImage(plain);
        return false;
    }
    plain->data = static_cast<char*>(std::calloc(static_cast<size_t>(plain->bytes_per_line), height));
    if (!plain->data) {
        XDestroyImage(plain);
        return false;
    }
    image = plain;
    shared = false;
    return true;
}

void WindowImage::release() {
    if (!image) {
        return;
    }
    if (segment) {
        XShmDetach(display, &segment->info);
        // The server lets go of the segment before it goes from here.
        XSync(display, False);
        image->data = nullptr;
        XDestroyImage(image);
        shmdt(segment->info.shmaddr);
        delete segment;
        segment = nullptr;
    } else {
        XDestroyImage(image);  // frees the pixels too
    }
    image = nullptr;
    shared = false;
    putPending = false;
}

int WindowImage::width() const { return image ? image->width : 0; }

int WindowImage::height() const { return image ? image->height : 0; }

int WindowImage::pitch() const { return image ? image->bytes_per_line : 0; }

// The server reads shared memory when it gets to the request, not when it is
// sent: the pixels wait until it has.
std::uint8_t* WindowImage::pixels() {
    if (!image) {
        return nullptr;
    }
    if (putPending) {
        XSync(display, False);
        putPending = false;
    }
    return reinterpret_cast<std::uint8_t*>(image->data);
}

void WindowImage::put(unsigned long drawable, void* gc, const ScreenRect& rect) {
    const ScreenRect inside = intersect(rect, {0, 0, width(), height()});
    if (!image || inside.empty()) {
        return;
    }
    const auto w = static_cast<unsigned>(inside.width);
    const auto h = static_cast<unsigned>(inside.height);
    if (shared) {
        XShmPutImage(display, drawable, static_cast<GC>(gc), image, inside.x, inside.y, inside.x, inside.y, w, h,
                     False);
        putPending = true;
    } else {
        XPutImage(display, drawable, static_cast<GC>(gc), image, inside.x, inside.y, inside.x, inside.y, w, h);
    }
}
