#pragma once

#include <irrlicht.h>

#include <memory>
#include <optional>
#include <vector>

#include "app/backdrop.h"
#include "app/frame_scheduler.h"
#include "app/launch.h"
#include "app/settings_file.h"
#include "character/character.h"
#include "desktop/game_device.h"
#include "gui/layout.h"
#include "gui/screen.h"
#include "gui/screen_state.h"

class FramePainter;
class GamePads;
class MusicPlayer;
class ScreenGui;

// The root of the game: owns the window and the engine device, the backdrop
// scene, the frame scheduler, the music and the screens, and conducts them.
// It receives the device's events (the window's input, and the pads' as
// the keys they stand for) and hands them to the screen shown, then
// carries out what the screen asks: another screen (one place changes
// screens), the music on or off, the end. The screens themselves live in
// gui/, one file each.
class Application : public irr::IEventReceiver {
public:
    // Runs the whole start-up: settings, window, splash, music and controls.
    explicit Application(const Launch& launch);
    ~Application() override;
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    bool OnEvent(const irr::SEvent& event) override;
    // Turns the loop while the device runs and the window is there: the
    // window's events, a frame when the picture changed, then a sleep until
    // something is due.
    void run();
    // False when no device could be opened; run() then returns at once.
    bool started() const { return device != nullptr; }
    // True when the loop ended because another program destroyed the window.
    bool windowDestroyedFromOutside() const;

private:
    // Start-up, in the order it runs.
    void loadSettings(const Launch& launch);
    void openDevice(const Launch& launch);
    void showSplash();
    void startMusic();
    void startFramePacing();
    void shutdown();

    // The loop.
    void runTurn();
    void followRenderSize();
    void fireTimer(irr::u32 now);
    void startKeptFrames();
    void drawFrame();
    void pauseAfter(bool drew, irr::u32 now);

    // The screens.
    Screen& screen() const;
    bool carryOut(const Reaction& reaction);
    void changeScreen(ScreenState next);
    void requestExit();

    GameClock clock;
    // The settings file, every pair of it, and what it asks for.
    SettingsMap settings;
    DisplaySettings requested;
    // The window and the engine device drawing into it, owned together;
    // declared before the parts that point into the engine, so that it goes
    // after them. `device` is its device, for short.
    GameDevice game;
    irr::IrrlichtDevice* device = nullptr;
    // The render size's layout, and the scene laid out by it.
    Layout layout;
    std::optional<Backdrop> backdrop;
    FrameScheduler scheduler{FrameLimitMonitor, 0.0};
    // Draws only what changed on the software renderer, when drawing on
    // change; null where every frame is the engine's whole one.
    std::unique_ptr<FramePainter> painter;
    // The window lost its picture since the last frame (exposed, resized).
    bool windowLostPicture = true;
    // The player's character, before the screens that show it.
    Character character;
    // The screen shown, and every screen.
    ScreenState state = ScreenSplash;
    std::unique_ptr<ScreenGui> screenGui;
    // The game's input beside the window's own, and the music.
    std::unique_ptr<GamePads> gamePads;
    std::unique_ptr<MusicPlayer> musicPlayer;
};
