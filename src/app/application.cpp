// The game's start-up and shutdown, and the loop that conducts its parts.
#include "app/application.h"

#include <algorithm>
#include <string>
#include <utility>

#include "app/frame_painter.h"
#include "app/picture_events.h"
#include "audio/music_player.h"
#include "common/asset_file.h"
#include "common/game_title.h"
#include "common/log.h"
#include "common/regular_file.h"
#include "common/stop_signals.h"
#include "common/window_request.h"
#include "desktop/frame_presenter.h"
#include "gui/screen_gui.h"
#include "input/game_pads.h"

using namespace irr;

namespace {

const char* const ResourceArchive = "resources.zip";

void logSize(const char* what, const core::dimension2du& size) {
    const std::string line =
        std::string(what) + " " + std::to_string(size.Width) + " x " + std::to_string(size.Height);
    logMessage(line.c_str());
}

}  // namespace

// Start-up, in the order the player sees it: the splash first, then
// everything else loads while it shows.
Application::Application(const Launch& launch) : clock(launch.clock) {
    loadSettings(launch);
    openDevice(launch);
    if (!device) {
        return;
    }
    state = ScreenSplash;
    layout = layoutFor(device->getVideoDriver()->getScreenSize());
    backdrop.emplace(device, layout);
    startKeptFrames();
    showSplash();
    character = Character();
    // Before the music: SDL starts the pads here, before the sound device's
    // thread exists.
    gamePads = std::make_unique<GamePads>(device, game.window()->keyRepeat(),
                                          [this] { return game.window()->hasKeyboardFocus(); });
    startMusic();
    screenGui->layOut(layout);
    startFramePacing();
}

Application::~Application() { shutdown(); }

bool Application::windowDestroyedFromOutside() const {
    return game.window() && game.window()->destroyedFromOutside();
}

void Application::loadSettings(const Launch& launch) {
    readSettingsFromFile(launch.settingsPath, settings);
    for (const std::string& note : settingsNotes(settings)) {
        logMessage(note.c_str());
    }
    requested = applySettings(settings, DisplaySettings());
}

void Application::openDevice(const Launch& launch) {
    const WindowRequest window = windowRequest(requested.fullscreen, requested.screenWidth, requested.screenHeight);
    game = launch.openDevice({requested.driverType, window});
    device = game.device();
    if (!device) {
        return;
    }
    if (!clock) {
        clock = [this] { return device->getTimer()->getRealTime(); };
    }
    device->setWindowCaption(GameTitleWide);
    // The engine opens the archive with a plain fopen, which would wait for
    // good on a FIFO: anything but a regular file is left out, as if missing.
    if (isRegularFile(ResourceArchive, "looking for the assets as loose files")) {
        device->getFileSystem()->addFileArchive(ResourceArchive, true, true, io::EFAT_UNKNOWN, "", nullptr);
    }
    device->setEventReceiver(this);
    device->getVideoDriver()->setTextureCreationFlag(video::ETCF_CREATE_MIP_MAPS, false);
    // Everything is laid out for the window as the desktop shows it, which
    // need not be the size asked for (full-screen, a fitted window).
    const core::dimension2du shown = device->getVideoDriver()->getScreenSize();
    if (static_cast<int>(shown.Width) != window.width || static_cast<int>(shown.Height) != window.height) {
        logSize("Window size", shown);
    }
}

// Puts the splash on screen before the slow part of start-up, which then
// runs while the player looks at it; its time counts from this frame.
void Application::showSplash() {
    screenGui = std::make_unique<ScreenGui>(device, character);
    backdrop->show(screen().image());
    drawFrame();
    screenGui->showState(ScreenSplash, clock());
}

// Drawing every turn (frame_limit 0) stays the engine's own loop, the
// picture every other way of drawing is held to. OpenGL keeps its own
// present: its frame stays with the GPU, and the engine cannot read it back
// here (a screenshot of llvmpipe's frame is black).
void Application::startKeptFrames() {
    if (requested.frameLimit == FrameLimitOff ||
        device->getVideoDriver()->getDriverType() != video::EDT_BURNINGSVIDEO) {
        return;
    }
    FramePresenter* presenter = game.window()->presenter();
    if (presenter && presenter->usable()) {
        painter = std::make_unique<FramePainter>(device, *backdrop, *presenter);
    }
}

void Application::startMusic() {
    musicPlayer = std::make_unique<MusicPlayer>();
    musicPlayer->play(true);
    // A display lost for good ends the process from inside Xlib: the sound
    // device is closed first.
    game.releaseOnDisplayLoss([this] { musicPlayer.reset(); });
}

// A static screen needs no more frames than the monitor shows; anything
// beyond that would only spend the player's battery.
void Application::startFramePacing() {
    scheduler = FrameScheduler(requested.frameLimit, game.window()->refreshRate());
    if (scheduler.rate() > 0.0) {
        const std::string line =
            "Drawing at most " + std::to_string(static_cast<int>(scheduler.rate() + 0.5)) + " frames a second";
        logMessage(line.c_str());
    }
}

void Application::shutdown() {
    game.releaseOnDisplayLoss(nullptr);
    musicPlayer.reset();
    gamePads.reset();
    screenGui.reset();
    painter.reset();
}

void Application::run() {
    if (!device) {
        return;
    }
    // The window's events first: a close request among them closes the
    // device, and run() then says so before the loop would sleep.
    while (true) {
        game.window()->readEvents();
        if (game.window()->takeRepaintRequest()) {
            windowLostPicture = true;
            scheduler.pictureChanged();
        }
        if (game.window()->destroyedFromOutside() || !device->run() || stopSignal()) {
            return;
        }
        runTurn();
    }
}

// A turn: the pads' input, the layout, the screen's timer, a frame if one
// is due, the splash's image loading, and a pause until something is due.
void Application::runTurn() {
    gamePads->readInput(GamePads::Clock::now());
    followRenderSize();
    if (scheduler.followMonitorRate(game.window()->refreshRate())) {
        const std::string line = "The monitor's rate changed; drawing at most " +
                                 std::to_string(static_cast<int>(scheduler.rate() + 0.5)) + " frames a second";
        logMessage(line.c_str());
    }
    const u32 now = clock();
    fireTimer(now);
    const bool drew = scheduler.drawNow(now, game.window()->isShown());
    if (drew) {
        drawFrame();
        scheduler.frameDrawn(now);
    }
    if (state == ScreenSplash) {
        backdrop->loadNextImage();
        // The splash has time to spare once the images are in.
        if (painter && !backdrop->imagesPending()) {
            painter->prepare();
        }
    }
    pauseAfter(drew, now);
}

// The render size is the window's as the engine draws it: a new one (the
// window resized, full-screen on another monitor) is laid out as a game
// started at that size would be. The screens keep what the player did.
void Application::followRenderSize() {
    const core::dimension2du size = device->getVideoDriver()->getScreenSize();
    if (size == layout.size || size.Width == 0 || size.Height == 0) {
        return;
    }
    layout = layoutFor(size);
    logSize("Window size", size);
    backdrop->layOut(layout);
    screenGui->layOut(layout);
    scheduler.pictureChanged();
}

void Application::fireTimer(u32 now) {
    const std::optional<u32> due = screen().msUntilTimer(now);
    if (due && *due == 0) {
        scheduler.timerChanged();
        carryOut(screen().onTimer(now));
    }
}

void Application::pauseAfter(bool drew, u32 now) {
    TurnState turn;
    turn.shown = game.window()->isShown();
    turn.drew = drew;
    turn.msUntilTimer = screen().msUntilTimer(now);
    turn.busy = state == ScreenSplash && backdrop->imagesPending();
    // SDL gives nothing to wait on for a pad: the pads' next read bounds the sleep.
    turn.msUntilInput = gamePads->msUntilNextRead(GamePads::Clock::now());
    const Pause pause = scheduler.pause(now, turn);
    if (pause.kind == Pause::Yield) {
        device->yield();
    } else if (pause.kind == Pause::Sleep) {
        game.window()->waitForEvent(pause.ms, stopSignalWakeFd());
    }
}

// Every frame shows the picture as it is now: what changed of it, where the
// painter can tell, or else the engine's whole frame.
void Application::drawFrame() {
    const bool repaint = std::exchange(windowLostPicture, false);
    if (painter && painter->draw(state, screen().keptPicture(), screen().drawsControls(), repaint)) {
        return;
    }
    video::IVideoDriver* driver = device->getVideoDriver();
    driver->beginScene(true, true, BackdropClearColour, video::SExposedVideoData(), nullptr);
    device->getSceneManager()->drawAll();
    if (screen().drawsControls()) {
        device->getGUIEnvironment()->drawAll();
    }
    driver->endScene();
}

Screen& Application::screen() const { return *screenGui->screenFor(state); }

bool Application::OnEvent(const SEvent& event) {
    if (mayChangePicture(event)) {
        scheduler.pictureChanged();
    }
    // Events come before the screens exist: the engine's own log lines.
    if (!screenGui) {
        return false;
    }
    return carryOut(screen().onEvent(event));
}

bool Application::carryOut(const Reaction& reaction) {
    if (reaction.musicOn) {
        musicPlayer->setVolume(*reaction.musicOn ? 1.0f : 0.0f);
    }
    if (reaction.next) {
        changeScreen(*reaction.next);
    }
    if (reaction.exit) {
        requestExit();
    }
    return reaction.consumed;
}

// Every screen change: the state, then the screen's image on the backdrop
// (a missing image leaves the plane untextured), then its controls.
void Application::changeScreen(ScreenState next) {
    if (!screenGui->screenFor(next)) {
        return;
    }
    // The splash outlasts the image loading, normally; whatever is left
    // loads now, before the title needs it.
    while (backdrop->imagesPending()) {
        backdrop->loadNextImage();
    }
    state = next;
    backdrop->show(screen().image());
    screenGui->showState(next, clock());
}

void Application::requestExit() {
    device->setEventReceiver(nullptr);
    device->closeDevice();
    device->run();
}
