#pragma once

#include <irrlicht.h>

#include "character.h"
#include "one_shot_timer.h"
#include "screen_state.h"
#include "settings_file.h"

class DesktopWindow;
class MusicPlayer;
class ScreenGui;
class TexturePreloader;

// The root of the game: owns the engine device and every part of the game,
// receives the device's events and runs the main loop.
class Application : public irr::IEventReceiver {
public:
    Application();
    // For tests: runs the same start-up but opens the device with `driver`
    // instead of the renderer the settings ask for.
    explicit Application(irr::video::E_DRIVER_TYPE driver);
    ~Application() override;

    bool OnEvent(const irr::SEvent& event) override;
    // Draws frames until the device stops: Exit, or the window was closed.
    void run();
    // One turn of the loop: a frame, the timer on the splash and title, a yield.
    void runFrame();

    // False when no device could be created; run() then returns at once.
    bool started() const { return device != nullptr; }
    // True when the loop ended because another program destroyed the window.
    bool windowDestroyed() const;

    // Read-only views for tests and tools.
    ScreenState currentState() const { return state; }
    irr::IrrlichtDevice* getDevice() const { return device; }
    irr::scene::IMeshSceneNode* getBackdropNode() const { return backdropNode; }
    ScreenGui* getScreenGui() const { return screenGui; }
    irr::f32 getTextDepth() const { return textDepth; }
    irr::core::dimension2du getWindowSize() const { return windowSize; }

private:
    void init();
    void loadSettings();
    void readSettingsFile(const char* path);
    void chooseSaneWindowSize();
    void openDevice();
    void resetState();
    void createBackdrop();
    irr::scene::IMesh* loadPlaneMesh();
    void createCameraAndLight();
    void showSplash();
    void resetCharacter();
    void loadScreenTextures();
    void finishScreenTextures();
    void startMusic();
    void shutdown();

    void drawFrame(bool withGui);
    void enterTitle();
    void changeScreen(ScreenState next, irr::video::ITexture* image);
    void startTimer(irr::u32 durationMs, TimerEvent event);
    void stopTimer();
    void updateTimer();
    void onTimer(TimerEvent event);
    void requestExit();
    bool onTitleEvent(const irr::SEvent& event);
    bool onMenuEvent(const irr::SEvent& event);
    bool onCharacterSheetEvent(const irr::SEvent& event);
    bool onOptionsEvent(const irr::SEvent& event);

    irr::scene::ICameraSceneNode* camera = nullptr;
    irr::video::SColor clearColor;
    ScreenState state = ScreenSplash;
    SettingsMap settings;
    TimerEvent timerEvent = TimerNone;
    bool fullscreen = true;
    irr::video::E_DRIVER_TYPE driverType = irr::video::EDT_BURNINGSVIDEO;
    irr::gui::IGUIEnvironment* guiEnv = nullptr;
    irr::IrrlichtDevice* device = nullptr;
    bool isNewGame = true;
    irr::scene::ILightSceneNode* light = nullptr;
    irr::scene::IMeshSceneNode* backdropNode = nullptr;
    Character character;
    irr::scene::ISceneManager* sceneManager = nullptr;
    irr::core::dimension2du windowSize;
    irr::s32 screenHeight = 0;
    irr::s32 screenWidth = 0;
    MusicPlayer* musicPlayer = nullptr;
    irr::video::ITexture* gameTexture = nullptr;
    irr::video::ITexture* highlightGreenTexture = nullptr;
    irr::video::ITexture* highlightNoneTexture = nullptr;
    irr::video::ITexture* menuTexture = nullptr;
    irr::u32 timerDuration = 0;
    bool timerRunning = false;
    irr::u32 timerStart = 0;
    ScreenGui* screenGui = nullptr;
    TexturePreloader* texturePreloader = nullptr;
    irr::video::IVideoDriver* videoDriver = nullptr;
    irr::f32 textDepth = 0.0f;
    DesktopWindow* desktopWindow = nullptr;

    // Set only by the test constructor: the renderer to use whatever the
    // settings say. EDT_COUNT means "as the settings say".
    irr::video::E_DRIVER_TYPE driverOverride = irr::video::EDT_COUNT;
};
