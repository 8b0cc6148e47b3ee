#include "app/frame_painter.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "app/backdrop.h"
#include "desktop/frame_presenter.h"

using namespace irr;

namespace {

const char* const KeptBackdropName = "kept:backdrop";

ScreenRect wholeOf(const core::dimension2du& size) {
    return {0, 0, static_cast<int>(size.Width), static_cast<int>(size.Height)};
}

// The columns of two rows of 32-bit pixels that differ: [first, last], or
// first > last when they are the same. Only columns outside [known first,
// known last] can widen what other rows found, so only those are read.
void widenByRow(const std::uint32_t* a, const std::uint32_t* b, int width, int& first, int& last) {
    for (int x = 0; x < std::min(first, width); ++x) {
        if (a[x] != b[x]) {
            first = x;
            break;
        }
    }
    for (int x = width - 1; x > last; --x) {
        if (a[x] != b[x]) {
            last = x;
            break;
        }
    }
}

}  // namespace

FramePainter::FramePainter(IrrlichtDevice* engine, Backdrop& plane, FramePresenter& windowPresenter)
    : device(engine), driver(engine->getVideoDriver()), backdrop(plane), presenter(windowPresenter) {}

FramePainter::~FramePainter() {
    if (keptBackdrop) {
        driver->removeTexture(keptBackdrop);
    }
}

bool FramePainter::draw(int screen, std::optional<int> picture, bool controls, bool repaint) {
    if (!controls) {
        return drawOnce();
    }
    const core::dimension2du now = driver->getScreenSize();
    if (!fitTo(now)) {
        return false;
    }
    const PictureGround ground{screen, static_cast<int>(now.Width), static_cast<int>(now.Height)};
    const FramePlan plan = cache.plan(ground, picture, repaint);
    if (plan.kind == FramePlan::Kept) {
        presenter.presentKept(plan.slot, plan.send);
        cache.shownKept(plan);
        return true;
    }
    if (plan.dropKept) {
        presenter.dropKept();
    }
    video::IImage* frame = plan.kind == FramePlan::Full ? drawFull() : drawOverBackdrop(plan.restore);
    if (!frame) {
        cache.reset();
        return false;
    }
    const FrameCache::Drawn drawn = cache.drawn(plan, ground, picture, footprint(frame), wholeOf(now));
    // The window first; a frame to keep is then completed in the image and
    // put into its pixmap.
    copyToPresenter(frame, drawn.send);
    presenter.present(drawn.send);
    if (drawn.keepIn >= 0) {
        if (drawn.send != wholeOf(now)) {
            copyToPresenter(frame, wholeOf(now));
        }
        presenter.keep(drawn.keepIn);
    }
    frame->drop();
    return true;
}

// A screen without controls (the splash) shows the one picture it showed at
// start-up, whole, from the screenshot: start-up makes no image or backdrop
// of its own, and the next picture of another screen is drawn whole.
bool FramePainter::drawOnce() {
    cache.reset();
    driver->beginScene(true, true, BackdropClearColour, video::SExposedVideoData(), nullptr);
    device->getSceneManager()->drawAll();
    video::IImage* frame = driver->createScreenShot();
    if (!frame) {
        return false;
    }
    presenter.presentOnce(static_cast<const std::uint8_t*>(frame->lock()),
                          static_cast<int>(frame->getDimension().Width),
                          static_cast<int>(frame->getDimension().Height), static_cast<int>(frame->getPitch()));
    frame->unlock();
    frame->drop();
    return true;
}

// Everything a first frame of this size would make and touch the first time
// (the image shared with the X server, the backdrop's render target), made
// and touched now, while nothing is waiting for a frame.
void FramePainter::prepare() {
    const core::dimension2du now = driver->getScreenSize();
    if (now == size && keptBackdrop) {
        return;
    }
    if (!fitTo(now)) {
        return;
    }
    if (std::uint8_t* pixels = presenter.pixels()) {
        std::memset(pixels, 0, static_cast<std::size_t>(presenter.pitch()) * now.Height);
    }
    std::memset(keptBackdrop->lock(), 0, static_cast<std::size_t>(keptBackdrop->getPitch()) * now.Height);
    keptBackdrop->unlock();
}

// A new size starts afresh: a backdrop and an image of that size, nothing
// kept.
bool FramePainter::fitTo(const core::dimension2du& now) {
    if (now == size && keptBackdrop) {
        return true;
    }
    cache.reset();
    if (keptBackdrop) {
        driver->removeTexture(keptBackdrop);
        keptBackdrop = nullptr;
    }
    size = core::dimension2du();
    if (now.Width == 0 || now.Height == 0 ||
        !presenter.resize(static_cast<int>(now.Width), static_cast<int>(now.Height))) {
        return false;
    }
    keptBackdrop = driver->addRenderTargetTexture(now, KeptBackdropName, video::ECF_A8R8G8B8);
    if (!keptBackdrop || keptBackdrop->getSize() != now) {
        return false;
    }
    size = now;
    return true;
}

// The engine's own frame, in the same steps, with a look at the back buffer
// once the plane is drawn: that is the backdrop kept for the pictures after.
video::IImage* FramePainter::drawFull() {
    driver->beginScene(true, true, BackdropClearColour, video::SExposedVideoData(), nullptr);
    backdrop.drawPlane();
    video::IImage* plane = driver->createScreenShot();
    if (!plane) {
        return nullptr;
    }
    void* kept = keptBackdrop->lock();
    const u32 pitch = std::min(plane->getPitch(), keptBackdrop->getPitch());
    const u32 rows = std::min(plane->getDimension().Height, size.Height);
    const auto* from = static_cast<const u8*>(plane->lock());
    for (u32 y = 0; y < rows; ++y) {
        std::memcpy(static_cast<u8*>(kept) + y * keptBackdrop->getPitch(), from + y * plane->getPitch(), pitch);
    }
    plane->unlock();
    keptBackdrop->unlock();
    plane->drop();
    backdrop.drawOverPlane();
    device->getGUIEnvironment()->drawAll();
    return driver->createScreenShot();
}

// The back buffer still holds the picture drawn last: only where that one
// had more than the backdrop is the backdrop put back. The texts and
// controls draw in 2D and test no depth, so the depth buffer stays as the
// plane left it.
video::IImage* FramePainter::drawOverBackdrop(const ScreenRect& restore) {
    driver->beginScene(false, false, BackdropClearColour, video::SExposedVideoData(), nullptr);
    if (!restore.empty()) {
        driver->draw2DImage(keptBackdrop, core::position2di(restore.x, restore.y),
                            core::recti(restore.x, restore.y, restore.right(), restore.bottom()), nullptr,
                            video::SColor(255, 255, 255, 255), false);
    }
    backdrop.drawOverPlane();
    device->getGUIEnvironment()->drawAll();
    return driver->createScreenShot();
}

ScreenRect FramePainter::footprint(video::IImage* frame) const {
    const int width = static_cast<int>(std::min(frame->getDimension().Width, size.Width));
    const int height = static_cast<int>(std::min(frame->getDimension().Height, size.Height));
    const auto* drawn = static_cast<const u8*>(frame->lock());
    const auto* plane = static_cast<const u8*>(keptBackdrop->lock());
    int top = height;
    int bottom = -1;
    int first = width;
    int last = -1;
    for (int y = 0; y < height; ++y) {
        const auto* a =
            reinterpret_cast<const std::uint32_t*>(drawn + static_cast<std::size_t>(y) * frame->getPitch());
        const auto* b =
            reinterpret_cast<const std::uint32_t*>(plane + static_cast<std::size_t>(y) * keptBackdrop->getPitch());
        if (std::memcmp(a, b, static_cast<std::size_t>(width) * 4) == 0) {
            continue;
        }
        top = std::min(top, y);
        bottom = y;
        widenByRow(a, b, width, first, last);
    }
    keptBackdrop->unlock();
    frame->unlock();
    if (bottom < 0) {
        return {};
    }
    return {first, top, last - first + 1, bottom - top + 1};
}

void FramePainter::copyToPresenter(video::IImage* frame, const ScreenRect& rect) {
    std::uint8_t* to = presenter.pixels();
    const ScreenRect inside = intersect(rect, wholeOf(frame->getDimension()));
    if (!to || inside.empty()) {
        return;
    }
    const auto* from = static_cast<const u8*>(frame->lock());
    const std::size_t bytes = static_cast<std::size_t>(inside.width) * 4;
    for (int y = inside.y; y < inside.bottom(); ++y) {
        std::memcpy(to + static_cast<std::size_t>(y) * static_cast<std::size_t>(presenter.pitch()) +
                        static_cast<std::size_t>(inside.x) * 4,
                    from + static_cast<std::size_t>(y) * frame->getPitch() + static_cast<std::size_t>(inside.x) * 4,
                    bytes);
    }
    frame->unlock();
}
