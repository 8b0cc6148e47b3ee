#pragma once

#include <irrlicht.h>

#include <vector>

struct Layout;

// The colour every frame is cleared to, which shows beside the plane where
// the window's shape differs from the picture's.
inline const irr::video::SColor BackdropClearColour(0xFF3F3F3F);

// The scene every screen is drawn on: one plane facing a fixed camera, lit
// by one light, with the screen's image as its texture. The plane stands
// back by the layout's depth so that its picture fills the window's shape.
// The screen images are kept as textures, loaded one at a time while the
// splash shows.
class Backdrop {
public:
    // Builds the plane with the splash image, then the light and the camera,
    // for `layout`. Without the plane mesh the same rectangle is built in code.
    Backdrop(irr::IrrlichtDevice* device, const Layout& layout);

    // Stands the plane and sets the camera for a new layout.
    void layOut(const Layout& layout);
    // Puts the image at `path` on the plane; a missing image leaves it
    // untextured.
    void show(const char* path);

    // The scene in two passes that make the picture one drawAll makes: the
    // plane alone, then everything else over it (the texts), so that the
    // plane's picture can be kept between the two.
    void drawPlane();
    void drawOverPlane();

    // True while screen images wait to be loaded.
    bool imagesPending() const { return next < images.size(); }
    // Loads the next screen image, if any: one per turn of the splash, so the
    // splash is never held up for long.
    void loadNextImage();

private:
    struct ScreenImage {
        const char* path;
        irr::video::ITexture* texture = nullptr;
        bool loaded = false;
    };

    irr::scene::IMesh* loadPlaneMesh();
    ScreenImage& image(const char* path);
    void load(ScreenImage& image);

    irr::IrrlichtDevice* device;
    irr::scene::IMeshSceneNode* backdropNode = nullptr;
    irr::scene::ILightSceneNode* light = nullptr;
    irr::scene::ICameraSceneNode* camera = nullptr;
    // In the order they load.
    std::vector<ScreenImage> images;
    std::size_t next = 0;
};
