// Start-up, shutdown and the scene of the game. The screen flow (states,
// timer, main loop and input) lives in screen_flow.cpp.
#include "application.h"

#include <fstream>
#include <string>

#include "app/desktop_window.h"
#include "app/engine_fullscreen.h"
#include "app/x_failures.h"
#include "display_geometry.h"
#include "music_player.h"
#include "retry.h"
#include "screen_gui.h"
#include "screen_images.h"
#include "texture_preloader.h"
#include "x_screen.h"

using namespace irr;

namespace {

const char* const SettingsPath = "data/settings.dat";
const char* const ResourceArchive = "resources.zip";
const char* const PlaneMeshPath = "meshes/plane_1920x1200.3ds";
const char* const SplashImage = "images/developer_screen.png";
const char* const BuiltPlaneName = "built:plane_1920x1200";
const core::dimension2df PlaneSize(1920.0f, 1200.0f);
const u32 SplashDurationMs = 2500;

void logSize(const char* what, const core::dimension2du& size) {
    const std::string line = std::string(what) + " " + std::to_string(size.Width) + " x " +
                             std::to_string(size.Height);
    logMessage(line.c_str());
}

}  // namespace

Application::Application() : clearColor(0xFF3F3F3F) { init(); }

Application::Application(video::E_DRIVER_TYPE driver)
    : clearColor(0xFF3F3F3F), driverOverride(driver) {
    init();
}

Application::~Application() {
    shutdown();
    // The device goes last: the GUI controller held pointers into it.
    if (device) {
        device->drop();
    }
    // After the device: dropping it still talks to the X server, whose
    // failures the desktop window's handlers take.
    delete desktopWindow;
}

bool Application::windowDestroyed() const { return desktopWindow && desktopWindow->wasDestroyed(); }

void Application::init() {
    loadSettings();
    openDevice();
    if (!device) {
        return;
    }
    desktopWindow = new DesktopWindow(device, fullscreen);
    resetState();
    createBackdrop();
    createCameraAndLight();
    showSplash();
    resetCharacter();
    loadScreenTextures();
    startMusic();
    releaseOnDisplayLoss([this] { delete musicPlayer; musicPlayer = nullptr; });
    screenGui = new ScreenGui(device, &character, textDepth);
}

void Application::loadSettings() {
    // A window-less device, only to ask the engine for the desktop resolution.
    IrrlichtDevice* probe =
        createDevice(video::EDT_NULL, core::dimension2du(640, 480), 16, false, false, false, nullptr);
    DisplaySettings defaults;
    if (probe) {
        const core::dimension2du desktop = probe->getVideoModeList()->getDesktopResolution();
        defaults.screenWidth = static_cast<s32>(desktop.Width);
        defaults.screenHeight = static_cast<s32>(desktop.Height);
    }

    readSettingsFile(SettingsPath);
    const DisplaySettings chosen = applySettings(settings, defaults);
    fullscreen = chosen.fullscreen;
    driverType = chosen.driverType;
    screenWidth = chosen.screenWidth;
    screenHeight = chosen.screenHeight;
    isNewGame = chosen.isNewGame;
    chooseSaneWindowSize();
    windowSize = core::dimension2du(static_cast<u32>(screenWidth), static_cast<u32>(screenHeight));

    if (probe) {
        probe->drop();
    }
}

void Application::readSettingsFile(const char* path) {
    std::ifstream file(path);
    if (file.is_open()) {
        readSettings(file, settings);
    }
}

// The engine cannot see the desktop size on every X server (it reports 0 x 0
// under Xvfb), and Xlib ends the process on a 0 x 0 or absurd window. Such a
// size is replaced by the X screen's own before any window is made.
void Application::chooseSaneWindowSize() {
    const core::dimension2du xScreen = queryXScreenSize();
    if (xScreen.Width == 0 || isUsableWindowSize(screenWidth, screenHeight, xScreen)) {
        return;
    }
    screenWidth = static_cast<s32>(xScreen.Width);
    screenHeight = static_cast<s32>(xScreen.Height);
    logSize("Window size taken from the X screen:", xScreen);
}

void Application::openDevice() {
    if (driverOverride != video::EDT_COUNT) {
        driverType = driverOverride;
    }
    const bool engineSwitchesMode = engineFullscreen(fullscreen);
    const auto create = [this, engineSwitchesMode] {
        return retryWhileNull([this, engineSwitchesMode] {
            return createDevice(driverType, windowSize, 32, engineSwitchesMode, false, false, nullptr);
        }, 3);
    };
    const XErrorsLogged survive;
    device = create();
    if (!device && driverType == video::EDT_OPENGL) {
        logMessage("OpenGL is not available; using the software renderer");
        driverType = video::EDT_BURNINGSVIDEO;
        device = create();
    }
    if (!device) {
        logMessage("ERROR: cannot open the game window (no X display?)");
        return;
    }
    device->setResizable(false);
    device->setWindowCaption(L"Quarrystone");
    device->getFileSystem()->addFileArchive(ResourceArchive, true, true, io::EFAT_UNKNOWN, "", nullptr);
    device->setEventReceiver(this);
    videoDriver = device->getVideoDriver();
    videoDriver->setTextureCreationFlag(video::ETCF_CREATE_MIP_MAPS, false);
    sceneManager = device->getSceneManager();
    guiEnv = device->getGUIEnvironment();
}

void Application::resetState() {
    clearColor = video::SColor(0xFF3F3F3F);
    stopTimer();
    state = ScreenSplash;
}

void Application::createBackdrop() {
    textDepth = textDepthForWindow(screenWidth, screenHeight);
    backdropNode = sceneManager->addMeshSceneNode(loadPlaneMesh(), nullptr, -1, core::vector3df(0, 0, 0),
                                                  core::vector3df(0, 0, 0), core::vector3df(1, 1, 1), false);
    backdropNode->setMaterialFlag(video::EMF_LIGHTING, true);
    backdropNode->setPosition(core::vector3df(0, 0, BackdropBaseDistance + textDepth));
    backdropNode->setMaterialTexture(0, videoDriver->getTexture(SplashImage));
}

// The plane from the resources, or, when that is missing or broken, the same
// rectangle built in code so that every screen still shows.
scene::IMesh* Application::loadPlaneMesh() {
    scene::IAnimatedMesh* mesh = sceneManager->getMesh(PlaneMeshPath);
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
    camera = sceneManager->addCameraSceneNode(nullptr, core::vector3df(0, 0, 0),
                                              core::vector3df(0, 0, 100), -1, true);
    camera->setFarValue(1100.0f);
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

// Decoding the screen images takes longer than the rest of start-up: it
// runs beside the main loop, which keeps the splash on screen meanwhile.
// The title image comes first, as it is the first one needed.
void Application::loadScreenTextures() {
    texturePreloader = new TexturePreloader(device, {TitleImage, MenuImage, GameImage, HighlightGreenImage,
                                                     HighlightNoneImage});
}

// Waits for the images still being decoded (none, normally: the splash
// outlasts them) and takes the textures from the driver's cache.
void Application::finishScreenTextures() {
    if (!texturePreloader) {
        return;
    }
    texturePreloader->finish();
    delete texturePreloader;
    texturePreloader = nullptr;
    gameTexture = videoDriver->getTexture(GameImage);
    highlightGreenTexture = videoDriver->getTexture(HighlightGreenImage);
    highlightNoneTexture = videoDriver->getTexture(HighlightNoneImage);
    menuTexture = videoDriver->getTexture(MenuImage);
}

void Application::startMusic() {
    musicPlayer = new MusicPlayer();
    musicPlayer->play(true);
}

void Application::shutdown() {
    delete texturePreloader;
    texturePreloader = nullptr;
    delete musicPlayer;
    musicPlayer = nullptr;
    delete screenGui;
    screenGui = nullptr;
}
