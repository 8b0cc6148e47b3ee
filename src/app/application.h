#pragma once

#include <irrlicht.h>

#include <memory>
#include <optional>
#include <vector>

#include "app/frame_pacer.h"
#include "app/launch.h"
#include "app/one_shot_timer.h"
#include "app/settings_file.h"
#include "character/character.h"
#include "desktop/game_device.h"
#include "desktop/x_failures.h"
#include "gui/screen_state.h"

class MusicPlayer;
class ScreenGui;

// The root of the game: owns the engine device and every part of the game,
// receives the device's events and runs the main loop.
//
// Its files: application.cpp the start-up (settings, window and device,
// backdrop scene, splash, screen images, music, controls) and the shutdown;
// screen_flow.cpp the main loop with its drawing and pacing, the one-shot
// timer, the screen changes and the input of every screen.
class Application : public irr::IEventReceiver {
public:
    // Runs the whole start-up: settings, window, splash, music and controls.
    explicit Application(const Launch& launch);
    ~Application() override;
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    bool OnEvent(const irr::SEvent& event) override;
    // Draws frames until the device stops: Exit, or the window was closed.
    void run();
    // One turn of the loop: the timer on the splash and title, a frame when
    // the picture changed, then a sleep until something is due.
    void runFrame();
    // Lays the scene and every control out again when the engine's render
    // size changed (the window was resized), as a game started at that size
    // would; the screen, the tick, the focus and the blink stay. Called every
    // turn; cheap when nothing changed.
    void followRenderSize();
    // False when no device could be opened; run() then returns at once.
    bool started() const { return device != nullptr; }
    // True when the loop ended because another program destroyed the window.
    bool windowDestroyedFromOutside() const;

private:
    // Start-up, in the order it runs.
    void init();
    void loadSettings();
    void readSettingsFile(const char* path);
    void openDevice();
    void resetState();
    void createBackdrop();
    void placeBackdrop();
    irr::scene::IMesh* loadPlaneMesh();
    void createCameraAndLight();
    void showSplash();
    void resetCharacter();
    void loadScreenTextures();
    irr::video::ITexture* loadTexture(const char* path);
    void loadNextScreenImage();
    void finishScreenTextures();
    void startMusic();
    void startFramePacing();
    void shutdown();

    // The screen flow.
    void drawFrame(bool withGui);
    void waitForNextTurn();
    bool readWindowEvents();
    bool windowShown() const;
    bool drawsOnChange() const;
    bool frameDue(FramePacer::Clock::time_point now) const;
    bool timerPolled() const;
    void enterTitle();
    void changeScreen(ScreenState next, irr::video::ITexture* image);
    void changeScreen(ScreenState next);
    void startTimer(irr::u32 durationMs, TimerEvent event);
    void stopTimer();
    void updateTimer();
    void onTimer(TimerEvent event);
    void requestExit();
    bool onTitleEvent(const irr::SEvent& event);
    bool onMenuEvent(const irr::SEvent& event);
    bool onCharacterSheetEvent(const irr::SEvent& event);
    bool onOptionsEvent(const irr::SEvent& event);

    // What main handed in.
    Launch launch;

    // The settings file and what it asks for; the window as shown is the
    // engine's render size (laidOutSize below).
    SettingsMap settings;
    DisplaySettings requested;

    // The window and the engine device drawing into it, owned together;
    // declared before the parts that point into the engine, so that it goes
    // after them. `device` is its device, for short.
    GameDevice game;
    irr::IrrlichtDevice* device = nullptr;
    irr::video::IVideoDriver* videoDriver = nullptr;
    irr::scene::ISceneManager* sceneManager = nullptr;
    irr::gui::IGUIEnvironment* guiEnv = nullptr;

    // The backdrop scene: the plane every screen image is shown on, laid out
    // for a render size.
    irr::core::dimension2du laidOutSize;
    irr::f32 textDepth = 0.0f;
    irr::scene::IMeshSceneNode* backdropNode = nullptr;
    irr::scene::ILightSceneNode* light = nullptr;
    irr::scene::ICameraSceneNode* camera = nullptr;

    // The screen images kept as textures, and those still to be loaded.
    irr::video::ITexture* gameTexture = nullptr;
    irr::video::ITexture* highlightGreenTexture = nullptr;
    irr::video::ITexture* highlightNoneTexture = nullptr;
    irr::video::ITexture* menuTexture = nullptr;
    struct PendingImage {
        const char* path;
        irr::video::ITexture** texture;  // where it is kept, if anywhere
    };
    std::vector<PendingImage> imagesToLoad;  // the next one last

    // The screen flow.
    ScreenState state = ScreenSplash;
    OneShotTimer timer;
    FramePacer framePacer;
    // The picture may differ from the last frame drawn (input, a window
    // event); the timer changed it, which shows without waiting for the pacer.
    bool pictureChanged = true;
    bool timerFired = false;

    // The game's own parts.
    Character character;
    std::unique_ptr<MusicPlayer> musicPlayer;
    std::unique_ptr<ScreenGui> screenGui;
    // A display lost for good ends the process from inside Xlib: the sound
    // device is closed first. Last, so that it is cleared before the music
    // player goes.
    std::optional<ReleaseOnDisplayLoss> releaseMusicOnDisplayLoss;
};
