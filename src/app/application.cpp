// Start-up, shutdown and the scene of the game. The screen flow (states,
// timer, main loop and input) lives in screen_flow.cpp.
#include "app/application.h"

#include <algorithm>
#include <string>

#include "app/screen_images.h"
#include "common/window_request.h"
#include "audio/music_player.h"
#include "common/asset_file.h"
#include "common/game_title.h"
#include "common/log.h"
#include "common/regular_file.h"
#include "desktop/x_failures.h"
#include "gui/display_geometry.h"
#include "gui/screen_gui.h"

using namespace irr;

namespace {

const char* const ResourceArchive = "resources.zip";
const char* const PlaneMeshPath = "meshes/plane_1920x1200.3ds";
const char* const BuiltPlaneName = "built:plane_1920x1200";
const core::dimension2df PlaneSize(1920.0f, 1200.0f);
const u32 SplashDurationMs = 2500;

void logSize(const char* what, const core::dimension2du& size) {
    const std::string line =
        std::string(what) + " " + std::to_string(size.Width) + " x " + std::to_string(size.Height);
    logMessage(line.c_str());
}

}  // namespace

Application::Application(const Launch& launchWith) : launch(launchWith) { init(); }

Application::~Application() { shutdown(); }

bool Application::windowDestroyedFromOutside() const {
    return game.window() && game.window()->destroyedFromOutside();
}

void Application::init() {
    loadSettings();
    openDevice();
    if (!device) {
        return;
    }
    resetState();
    createBackdrop();
    createCameraAndLight();
    showSplash();
    resetCharacter();
    loadScreenTextures();
    startMusic();
    releaseMusicOnDisplayLoss.emplace([this] { musicPlayer.reset(); });
    screenGui = std::make_unique<ScreenGui>(device, &character, textDepth);
    startFramePacing();
}

void Application::loadSettings() {
    readSettingsFile(launch.settingsPath);
    requested = applySettings(settings, DisplaySettings());
}

void Application::readSettingsFile(const char* path) { readSettingsFromFile(path, settings); }

void Application::openDevice() {
    const WindowRequest window = windowRequest(requested.fullscreen, requested.screenWidth, requested.screenHeight);
    game = launch.openDevice({requested.driverType, window});
    device = game.device();
    if (!device) {
        return;
    }
    device->setWindowCaption(GameTitleWide);
    // The engine opens the archive with a plain fopen, which would wait for
    // good on a FIFO: anything but a regular file is left out, as if missing.
    if (isRegularFile(ResourceArchive, "looking for the assets as loose files")) {
        device->getFileSystem()->addFileArchive(ResourceArchive, true, true, io::EFAT_UNKNOWN, "", nullptr);
    }
    device->setEventReceiver(this);
    videoDriver = device->getVideoDriver();
    videoDriver->setTextureCreationFlag(video::ETCF_CREATE_MIP_MAPS, false);
    sceneManager = device->getSceneManager();
    guiEnv = device->getGUIEnvironment();
    // Everything is laid out for the window as the desktop shows it, which
    // need not be the size asked for (full-screen, a fitted window).
    const core::dimension2du shown = videoDriver->getScreenSize();
    if (static_cast<int>(shown.Width) != window.width || static_cast<int>(shown.Height) != window.height) {
        logSize("Window size", shown);
    }
}

void Application::resetState() {
    stopTimer();
    state = ScreenSplash;
}

void Application::createBackdrop() {
    laidOutSize = videoDriver->getScreenSize();
    backdropNode = sceneManager->addMeshSceneNode(loadPlaneMesh(), nullptr, -1, core::vector3df(0, 0, 0),
                                                  core::vector3df(0, 0, 0), core::vector3df(1, 1, 1), false);
    backdropNode->setMaterialFlag(video::EMF_LIGHTING, true);
    placeBackdrop();
    backdropNode->setMaterialTexture(0, loadTexture(SplashImage));
}

// The plane stands back by the text depth the window's shape asks for.
void Application::placeBackdrop() {
    textDepth = textDepthForWindow(static_cast<s32>(laidOutSize.Width), static_cast<s32>(laidOutSize.Height));
    backdropNode->setPosition(core::vector3df(0, 0, BackdropBaseDistance + textDepth));
}

void Application::followRenderSize() {
    const core::dimension2du size = videoDriver->getScreenSize();
    if (size == laidOutSize || size.Width == 0 || size.Height == 0) {
        return;
    }
    laidOutSize = size;
    logSize("Window size", size);
    placeBackdrop();
    camera->setAspectRatio(static_cast<f32>(size.Width) / static_cast<f32>(size.Height));
    camera->setFarValue(cameraFarValue(textDepth));
    if (screenGui) {
        screenGui->layOut(textDepth, state);
    }
    pictureChanged = true;
}

// The plane from the resources, or, when that is missing or broken, the same
// rectangle built in code so that every screen still shows.
scene::IMesh* Application::loadPlaneMesh() {
    scene::IAnimatedMesh* mesh =
        assetReadable(*device->getFileSystem(), PlaneMeshPath) ? sceneManager->getMesh(PlaneMeshPath) : nullptr;
    if (mesh && mesh->getMeshBufferCount() > 0) {
        return mesh;
    }
    logMessage("The plane mesh is missing or empty; building the backdrop plane in code");
    scene::IMesh* plane = sceneManager->getGeometryCreator()->createPlaneMesh(PlaneSize);
    // The generated plane lies flat, facing up; stand it up to face the camera.
    core::matrix4 standUp;
    standUp.setRotationDegrees(core::vector3df(-90.0f, 0.0f, 0.0f));
    sceneManager->getMeshManipulator()->transform(plane, standUp);
    // transform() turns only the positions; the normals must face the light too.
    sceneManager->getMeshManipulator()->recalculateNormals(plane);
    // The mesh cache keeps it alive, like a mesh loaded from a file.
    scene::SAnimatedMesh* animated = new scene::SAnimatedMesh(plane);
    plane->drop();
    sceneManager->getMeshCache()->addMesh(BuiltPlaneName, animated);
    animated->drop();
    return animated;
}

void Application::createCameraAndLight() {
    light = sceneManager->addLightSceneNode(nullptr, core::vector3df(0, 0, 0),
                                            video::SColorf(1.0f, 1.0f, 1.0f, 1.0f), 100.0f, -1);
    light->setLightType(video::ELT_POINT);
    light->setRadius(3000.0f);
    camera =
        sceneManager->addCameraSceneNode(nullptr, core::vector3df(0, 0, 0), core::vector3df(0, 0, 100), -1, true);
    camera->setFarValue(cameraFarValue(textDepth));
    camera->setPosition(core::vector3df(0, 0, 0));
    camera->setTarget(core::vector3df(0, 0, 1));
}

// Puts the splash on screen before the slow part of start-up, which then
// runs while the player looks at it.
void Application::showSplash() {
    drawFrame(false);
    startTimer(SplashDurationMs, TimerSplashEnd);
}

void Application::resetCharacter() { character = Character(); }

// Decoding the screen images takes longer than the rest of start-up put
// together. They are loaded while the splash shows, one per turn of the main
// loop, so the splash is never held up for long. The title image comes
// first, as it is the first one needed (enterTitle takes it from the cache);
// then game, green, none and menu.
void Application::loadScreenTextures() {
    // The next one last.
    imagesToLoad = {{MenuImage, &menuTexture},
                    {HighlightNoneImage, &highlightNoneTexture},
                    {HighlightGreenImage, &highlightGreenTexture},
                    {GameImage, &gameTexture},
                    {TitleImage, nullptr}};
}

// A screen image, or null (the plane then shows untextured) when it cannot
// be had: missing, broken, or not a file the engine may open.
video::ITexture* Application::loadTexture(const char* path) {
    return assetReadable(*device->getFileSystem(), path) ? videoDriver->getTexture(path) : nullptr;
}

void Application::loadNextScreenImage() {
    if (imagesToLoad.empty()) {
        return;
    }
    const PendingImage next = imagesToLoad.back();
    imagesToLoad.pop_back();
    video::ITexture* texture = loadTexture(next.path);
    if (next.texture) {
        *next.texture = texture;
    }
}

// Loads the images still waiting: none, normally, as the splash outlasts them.
void Application::finishScreenTextures() {
    while (!imagesToLoad.empty()) {
        loadNextScreenImage();
    }
}

void Application::startMusic() {
    musicPlayer = std::make_unique<MusicPlayer>();
    musicPlayer->play(true);
}

// A static screen needs no more frames than the monitor shows; anything
// beyond that would only spend the player's battery.
void Application::startFramePacing() {
    const double rate =
        requested.frameLimit == FrameLimitMonitor ? game.window()->refreshRate() : requested.frameLimit;
    framePacer = FramePacer(rate);
    if (framePacer.limits()) {
        const std::string line =
            "Drawing at most " + std::to_string(static_cast<int>(rate + 0.5)) + " frames a second";
        logMessage(line.c_str());
    }
}

void Application::shutdown() {
    musicPlayer.reset();
    screenGui.reset();
}
