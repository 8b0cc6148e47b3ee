// bench_reference DRIVER WIDTH HEIGHT ASSETS CONTENT [HELD...]
//
// The engine's own cost of what the game shows: one window of the same size
// and driver, the same 1920 x 1200 plane mesh with the screen image as its
// texture, the same point light, camera and clear colour, and the same loop
// (beginScene, drawAll, the GUI's drawAll, endScene, yield) until the window
// is closed. No music, no game logic.
//
// CONTENT "plane" draws the plane alone; "gui" also draws what the game
// draws over it on each screen (reference_gui.h), built after the second
// frame as the game builds it after its splash. Lines on standard input
// switch the screen: splash, title, menu, options, sheet.
//
// DRIVER is "software" (Burning's Video) or "opengl"; ASSETS is the folder
// of loose assets (build/assets); every HELD path is relative to it. HELD
// textures are only loaded and kept, as the game keeps its screen images,
// so that peak memory can be compared.
#include <irrlicht.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "gui/display_geometry.h"
#include "reference_gui.h"

using namespace irr;

namespace {

int usage(const char* self) {
    std::fprintf(stderr, "usage: %s software|opengl WIDTH HEIGHT ASSETS plane|gui [HELD...]\n", self);
    return 2;
}

struct ScreenName {
    const char* name;
    ReferenceScreen screen;
    const char* image;
};

const ScreenName Screens[] = {
    {"splash", ReferenceScreen::Splash, "images/developer_screen.png"},
    {"title", ReferenceScreen::Title, "images/title_screen.png"},
    {"menu", ReferenceScreen::Menu, "images/menu_screen.png"},
    {"options", ReferenceScreen::Options, "images/menu_screen.png"},
    {"sheet", ReferenceScreen::Sheet, "images/game_screen.png"},
};

// Screen names arrive on a non-blocking standard input, one a line; returns
// the last complete one read, or nullptr.
const ScreenName* nextScreen(std::string& pending) {
    char buffer[256];
    ssize_t n;
    while ((n = read(STDIN_FILENO, buffer, sizeof buffer)) > 0) pending.append(buffer, static_cast<size_t>(n));
    const ScreenName* found = nullptr;
    size_t end;
    while ((end = pending.find('\n')) != std::string::npos) {
        const std::string line = pending.substr(0, end);
        pending.erase(0, end + 1);
        for (const ScreenName& s : Screens)
            if (line == s.name) found = &s;
    }
    return found;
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
    const bool withGui = std::strcmp(argv[5], "gui") == 0;
    if (width <= 0 || height <= 0 || (!withGui && std::strcmp(argv[5], "plane") != 0)) return usage(argv[0]);
    const std::string assets = std::string(argv[4]) + "/";
    fcntl(STDIN_FILENO, F_SETFL, fcntl(STDIN_FILENO, F_GETFL) | O_NONBLOCK);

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
    video::ITexture* splash = driver->getTexture((assets + Screens[0].image).c_str());
    if (!mesh || !splash) {
        std::fprintf(stderr, "bench_reference: cannot load the plane or the splash image from %s\n", assets.c_str());
        device->drop();
        return 1;
    }
    const f32 textDepth = textDepthForWindow(width, height);
    scene::IMeshSceneNode* plane = smgr->addMeshSceneNode(mesh);
    plane->setMaterialFlag(video::EMF_LIGHTING, true);
    plane->setMaterialTexture(0, splash);
    plane->setPosition(core::vector3df(0, 0, BackdropBaseDistance + textDepth));

    scene::ILightSceneNode* light =
        smgr->addLightSceneNode(nullptr, core::vector3df(0, 0, 0), video::SColorf(1, 1, 1, 1), 100.0f);
    light->setLightType(video::ELT_POINT);
    light->setRadius(3000.0f);
    scene::ICameraSceneNode* camera = smgr->addCameraSceneNode(nullptr, core::vector3df(0, 0, 0), core::vector3df(0, 0, 1));
    camera->setFarValue(1100.0f);

    std::unique_ptr<ReferenceGui> gui;
    const video::SColor clear(0xFF3F3F3F);
    const auto drawFrame = [&] {
        driver->beginScene(true, true, clear);
        smgr->drawAll();
        if (gui) device->getGUIEnvironment()->drawAll();
        driver->endScene();
    };
    // Two frames before the rest is built: the first shows how soon the
    // engine can put the image up, the gap to the second what the engine
    // itself does after a first frame (its first turn of events, the first
    // frame after it), which the game's start-up also pays.
    drawFrame();
    bool built = false;
    std::string pending;
    ITimer* timer = device->getTimer();
    while (device->run()) {
        if (const ScreenName* next = nextScreen(pending)) {
            plane->setMaterialTexture(0, driver->getTexture((assets + next->image).c_str()));
            if (gui) gui->show(next->screen, timer->getRealTime());
        }
        if (gui) gui->tick(timer->getRealTime());
        drawFrame();
        device->yield();
        if (!built) {
            if (withGui) gui = std::make_unique<ReferenceGui>(device, assets, textDepth);
            for (int i = 6; i < argc; ++i) {
                if (!driver->getTexture((assets + argv[i]).c_str()))
                    std::fprintf(stderr, "bench_reference: cannot load %s\n", argv[i]);
            }
            built = true;
        }
    }
    gui.reset();
    device->drop();
    return 0;
}
