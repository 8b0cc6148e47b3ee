// bench_reference DRIVER WIDTH HEIGHT ASSETS IMAGE [HELD...]
//
// The engine's own cost of what the game shows: one window, the same
// 1920 x 1200 plane mesh with one screen image as its texture, lit by the
// same point light, seen by the same camera, cleared with the same colour,
// and the same loop (beginScene, drawAll, endScene, yield) until the window
// is closed. Nothing else: no GUI, no text, no music. Whatever the game
// costs above this is its own overhead.
//
// DRIVER is "software" (Burning's Video) or "opengl"; ASSETS is the folder
// of loose assets (build/assets); IMAGE and every HELD path are relative to
// it. HELD textures are only loaded and kept, as the game keeps its screen
// images, fonts and icons, so that peak memory can be compared.
#include <irrlicht.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "gui/display_geometry.h"

using namespace irr;

namespace {

int usage(const char* self) {
    std::fprintf(stderr, "usage: %s software|opengl WIDTH HEIGHT ASSETS IMAGE [HELD...]\n", self);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 6) return usage(argv[0]);
    video::E_DRIVER_TYPE driverType;
    if (std::strcmp(argv[1], "software") == 0) {
        driverType = video::EDT_BURNINGSVIDEO;
    } else if (std::strcmp(argv[1], "opengl") == 0) {
        driverType = video::EDT_OPENGL;
    } else {
        return usage(argv[0]);
    }
    const s32 width = std::atoi(argv[2]);
    const s32 height = std::atoi(argv[3]);
    if (width <= 0 || height <= 0) return usage(argv[0]);
    const std::string assets = std::string(argv[4]) + "/";

    IrrlichtDevice* device = createDevice(driverType, core::dimension2du(static_cast<u32>(width), static_cast<u32>(height)),
                                          32, false, false, false, nullptr);
    if (!device) {
        std::fprintf(stderr, "bench_reference: cannot open a %s window\n", argv[1]);
        return 1;
    }
    device->setWindowCaption(L"Quarrystone reference");
    video::IVideoDriver* driver = device->getVideoDriver();
    scene::ISceneManager* smgr = device->getSceneManager();
    // The game keeps its textures without mip maps too.
    driver->setTextureCreationFlag(video::ETCF_CREATE_MIP_MAPS, false);

    scene::IAnimatedMesh* mesh = smgr->getMesh((assets + "meshes/plane_1920x1200.3ds").c_str());
    video::ITexture* image = driver->getTexture((assets + argv[5]).c_str());
    if (!mesh || !image) {
        std::fprintf(stderr, "bench_reference: cannot load the plane or %s from %s\n", argv[5], assets.c_str());
        device->drop();
        return 1;
    }
    scene::IMeshSceneNode* plane = smgr->addMeshSceneNode(mesh);
    plane->setMaterialFlag(video::EMF_LIGHTING, true);
    plane->setMaterialTexture(0, image);
    plane->setPosition(core::vector3df(0, 0, BackdropBaseDistance + textDepthForWindow(width, height)));

    scene::ILightSceneNode* light =
        smgr->addLightSceneNode(nullptr, core::vector3df(0, 0, 0), video::SColorf(1, 1, 1, 1), 100.0f);
    light->setLightType(video::ELT_POINT);
    light->setRadius(3000.0f);
    scene::ICameraSceneNode* camera = smgr->addCameraSceneNode(nullptr, core::vector3df(0, 0, 0), core::vector3df(0, 0, 1));
    camera->setFarValue(1100.0f);

    const video::SColor clear(0xFF3F3F3F);
    const auto drawFrame = [&] {
        driver->beginScene(true, true, clear);
        smgr->drawAll();
        driver->endScene();
    };
    // Two frames before the held textures: the first shows how soon the
    // engine can put the image up, the gap to the second what the engine
    // itself does after a first frame (its first turn of events, the first
    // frame after it), which the game's start-up also pays.
    drawFrame();
    bool holding = false;
    while (device->run()) {
        drawFrame();
        device->yield();
        if (!holding) {
            for (int i = 6; i < argc; ++i) {
                if (!driver->getTexture((assets + argv[i]).c_str())) {
                    std::fprintf(stderr, "bench_reference: cannot load %s\n", argv[i]);
                }
            }
            holding = true;
        }
    }
    device->drop();
    return 0;
}
