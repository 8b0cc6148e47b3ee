// The screen flow: the main loop, the one-shot timer and the input handling
// that moves the game from screen to screen.
#include "app/application.h"

#include <algorithm>
#include <thread>

#include "app/screen_images.h"
#include "common/stop_signals.h"
#include "audio/music_player.h"
#include "gui/gui_ids.h"
#include "gui/screen_gui.h"

using namespace irr;

namespace {

const u32 BlinkHalfPeriodMs = 500;
// Longest sleep of one turn of the loop.
const int LongestSleepMs = 100;
const video::SColor ClearColour(0xFF3F3F3F);

bool isKeyRelease(const SEvent& event, EKEY_CODE key) {
    return event.EventType == EET_KEY_INPUT_EVENT && event.KeyInput.Key == key &&
           !event.KeyInput.PressedDown;
}

bool isLeftButtonRelease(const SEvent& event) {
    return event.EventType == EET_MOUSE_INPUT_EVENT && event.MouseInput.Event == EMIE_LMOUSE_LEFT_UP;
}

bool isGuiEvent(const SEvent& event, gui::EGUI_EVENT_TYPE type) {
    return event.EventType == EET_GUI_EVENT && event.GUIEvent.EventType == type &&
           event.GUIEvent.Caller != nullptr;
}

// The id of the button this event reports a click of, or GuiIdNone.
s32 clickedButtonId(const SEvent& event) {
    return isGuiEvent(event, gui::EGET_BUTTON_CLICKED) ? event.GUIEvent.Caller->getID() : GuiIdNone;
}

// Tab, Shift+Tab, Down and Up walk the keyboard focus over a screen's
// controls; Enter and Space then press the focused one (the engine's own
// buttons and checkbox do that).
enum FocusStep { NoFocusStep, FocusForward, FocusBackward };

FocusStep focusStep(const SEvent& event) {
    if (event.EventType != EET_KEY_INPUT_EVENT) {
        return NoFocusStep;
    }
    switch (event.KeyInput.Key) {
    case KEY_TAB:
        return event.KeyInput.Shift ? FocusBackward : FocusForward;
    case KEY_DOWN:
        return FocusForward;
    case KEY_UP:
        return FocusBackward;
    default:
        return NoFocusStep;
    }
}

// Moves the focus on a press (a held key repeats presses); the release is
// taken too, so the engine's own Tab handling never sees these keys.
bool walkFocus(const SEvent& event, ScreenGui& screenGui) {
    const FocusStep step = focusStep(event);
    if (step == NoFocusStep) {
        return false;
    }
    if (event.KeyInput.PressedDown) {
        screenGui.moveFocus(step == FocusBackward);
    }
    return true;
}

}  // namespace

void Application::run() {
    if (!device) {
        return;
    }
    while (device->run() && !stopSignal() && readWindowEvents()) {
        runFrame();
    }
}

// Input reaches the game from the window's events. False once the window is
// gone.
bool Application::readWindowEvents() {
    if (desktopWindow) {
        desktopWindow->readEvents();
    }
    return !windowDestroyedFromOutside();
}

bool Application::windowShown() const { return !desktopWindow || desktopWindow->isShown(); }

// A turn draws only what someone can see, and no sooner than the pacer
// allows; the timers and the splash's image loading go on regardless.
void Application::runFrame() {
    if (state == ScreenSplash || state == ScreenTitle) {
        updateTimer();
    }
    const FramePacer::Clock::time_point now = FramePacer::Clock::now();
    if (windowShown() && framePacer.isDue(now)) {
        drawFrame(state != ScreenSplash);
        framePacer.frameDrawn(now);
    }
    if (state == ScreenSplash) {
        loadNextScreenImage();
    }
    waitForNextTurn();
}

// Hidden, the loop wakes in short steps for the timers, or at once when the
// window shows again. Shown, it sleeps until the next frame is due (input
// waits at most that long), or only yields when frames are not limited.
void Application::waitForNextTurn() {
    if (!windowShown()) {
        desktopWindow->waitForEvent(LongestSleepMs);
        return;
    }
    if (!framePacer.limits()) {
        device->yield();
        return;
    }
    const auto wait = framePacer.nextDue() - FramePacer::Clock::now();
    if (wait > FramePacer::Clock::duration::zero()) {
        const FramePacer::Clock::duration longest = std::chrono::milliseconds(LongestSleepMs);
        std::this_thread::sleep_for(std::min(wait, longest));
    }
}

void Application::drawFrame(bool withGui) {
    videoDriver->beginScene(true, true, ClearColour, video::SExposedVideoData(), nullptr);
    sceneManager->drawAll();
    if (withGui) {
        guiEnv->drawAll();
    }
    videoDriver->endScene();
}

void Application::enterTitle() {
    finishScreenTextures();
    backdropNode->setMaterialTexture(0, videoDriver->getTexture(TitleImage));
    state = ScreenTitle;
    startTimer(BlinkHalfPeriodMs, TimerBlink);
}

// Every screen change: the state, then the screen's image on the backdrop
// (a missing image leaves the plane untextured), then the controls.
void Application::changeScreen(ScreenState next, video::ITexture* image) {
    state = next;
    backdropNode->setMaterialTexture(0, image);
    screenGui->showState(next);
}

// A screen change between two screens that share their image.
void Application::changeScreen(ScreenState next) {
    state = next;
    screenGui->showState(next);
}

void Application::startTimer(u32 durationMs, TimerEvent event) {
    timer.start(device->getTimer()->getRealTime(), durationMs, event);
}

void Application::stopTimer() { timer.stop(); }

void Application::updateTimer() {
    if (timer.hasExpired(device->getTimer()->getRealTime())) {
        onTimer(timer.event());
    }
}

void Application::onTimer(TimerEvent event) {
    switch (event) {
    case TimerBlink:
        screenGui->toggleBlink();
        startTimer(BlinkHalfPeriodMs, TimerBlink);
        break;
    case TimerSplashEnd:
        stopTimer();
        enterTitle();
        break;
    case TimerNone:
        break;
    }
}

void Application::requestExit() {
    device->setEventReceiver(nullptr);
    device->closeDevice();
    device->run();
}

bool Application::OnEvent(const SEvent& event) {
    switch (state) {
    case ScreenTitle:
        return onTitleEvent(event);
    case ScreenMenu:
        return onMenuEvent(event);
    case ScreenCharacterSheet:
        return onCharacterSheetEvent(event);
    case ScreenOptions:
        return onOptionsEvent(event);
    case ScreenSplash:
    case ScreenPlaying:
        break;
    }
    return false;
}

bool Application::onTitleEvent(const SEvent& event) {
    if (!isLeftButtonRelease(event) && !isKeyRelease(event, KEY_SPACE)) {
        return false;
    }
    changeScreen(ScreenMenu, menuTexture);
    return true;
}

bool Application::onMenuEvent(const SEvent& event) {
    if (walkFocus(event, *screenGui)) {
        return true;
    }
    switch (clickedButtonId(event)) {
    case GuiIdStart:
        changeScreen(ScreenCharacterSheet, gameTexture);
        return true;
    case GuiIdOptions:
        changeScreen(ScreenOptions, menuTexture);
        return true;
    case GuiIdExit:
        requestExit();
        return true;
    default:
        return false;
    }
}

bool Application::onCharacterSheetEvent(const SEvent& event) {
    if (!isKeyRelease(event, KEY_ESCAPE)) {
        return false;
    }
    changeScreen(ScreenMenu, menuTexture);
    return true;
}

bool Application::onOptionsEvent(const SEvent& event) {
    if (walkFocus(event, *screenGui)) {
        return true;
    }
    if (clickedButtonId(event) == GuiIdDone || isKeyRelease(event, KEY_ESCAPE)) {
        // The options share the menu's image: it stays on the plane.
        changeScreen(ScreenMenu);
        return true;
    }
    if (isGuiEvent(event, gui::EGET_CHECKBOX_CHANGED) && event.GUIEvent.Caller->getID() == GuiIdMusicOn) {
        const bool ticked = static_cast<gui::IGUICheckBox*>(event.GUIEvent.Caller)->isChecked();
        musicPlayer->setVolume(ticked ? 1.0f : 0.0f);
        return true;
    }
    return false;
}
