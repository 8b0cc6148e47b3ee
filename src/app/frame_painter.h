#pragma once

#include <irrlicht.h>

#include <optional>

#include "app/frame_cache.h"

class Backdrop;
class FramePresenter;

// Draws the software renderer's frames and brings them to the window
// through the game's own presenter, redrawing and sending only what changed
// (frame_cache.h has the rules). The engine's back buffer is read with a
// screenshot, as no call of the engine hands it out; the backdrop is kept
// in a render target, which the renderer never rescales, and put back with
// a plain 2D copy. Every picture is the one the engine's full redraw makes:
// the plane, then the texts, then the controls, in one back buffer.
class FramePainter {
public:
    FramePainter(irr::IrrlichtDevice* device, Backdrop& backdrop, FramePresenter& presenter);
    ~FramePainter();
    FramePainter(const FramePainter&) = delete;
    FramePainter& operator=(const FramePainter&) = delete;

    // Brings the picture of `screen` to the window: `picture` is the
    // screen's name for what it shows (none: not worth keeping),
    // `controls` whether the GUI is drawn (a screen without, the splash,
    // goes out whole each time), `repaint` that the window lost what it
    // showed. False when the engine's own whole frame must draw it:
    // no image for the window, no screenshot.
    bool draw(int screen, std::optional<int> picture, bool controls, bool repaint);
    // Makes ready what the first frame at the render size needs, so that it
    // does not wait for it (the title's first frame, after the splash).
    void prepare();

private:
    bool drawOnce();
    bool fitTo(const irr::core::dimension2du& size);
    // Draws into the engine's back buffer; returns the finished frame.
    irr::video::IImage* drawFull();
    irr::video::IImage* drawOverBackdrop(const ScreenRect& restore);
    // Where `frame` differs from the kept backdrop.
    ScreenRect footprint(irr::video::IImage* frame) const;
    void copyToPresenter(irr::video::IImage* frame, const ScreenRect& rect);

    irr::IrrlichtDevice* device;
    irr::video::IVideoDriver* driver;
    Backdrop& backdrop;
    FramePresenter& presenter;
    FrameCache cache;
    // The plane alone, at the ground's size.
    irr::video::ITexture* keptBackdrop = nullptr;
    irr::core::dimension2du size;
};
