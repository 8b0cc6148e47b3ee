// The screen flow: the main loop, the one-shot timer and the input handling
// that moves the game from screen to screen.
#include "app/application.h"

#include <optional>

#include "app/screen_images.h"
#include "app/turn_wait.h"
#include "common/stop_signals.h"
#include "audio/music_player.h"
#include "gui/gui_ids.h"
#include "gui/screen_gui.h"
#include "input/game_pads.h"

using namespace irr;

namespace {

const u32 BlinkHalfPeriodMs = 500;
const video::SColor ClearColour(0xFF3F3F3F);

bool isKeyRelease(const SEvent& event, EKEY_CODE key) {
    return event.EventType == EET_KEY_INPUT_EVENT && event.KeyInput.Key == key && !event.KeyInput.PressedDown;
}

bool isLeftButtonRelease(const SEvent& event) {
    return event.EventType == EET_MOUSE_INPUT_EVENT && event.MouseInput.Event == EMIE_LMOUSE_LEFT_UP;
}

bool isGuiEvent(const SEvent& event, gui::EGUI_EVENT_TYPE type) {
    return event.EventType == EET_GUI_EVENT && event.GUIEvent.EventType == type && event.GUIEvent.Caller != nullptr;
}

bool isModifier(EKEY_CODE key) {
    switch (key) {
    case KEY_SHIFT:
    case KEY_LSHIFT:
    case KEY_RSHIFT:
    case KEY_CONTROL:
    case KEY_LCONTROL:
    case KEY_RCONTROL:
    case KEY_MENU:
    case KEY_LMENU:
    case KEY_RMENU:
        return true;
    default:
        return false;
    }
}

// The keys that move the focus do it as they go down; their release moves
// nothing.
bool isFocusKeyRelease(const SEvent& event) {
    const EKEY_CODE key = event.KeyInput.Key;
    return !event.KeyInput.PressedDown && (key == KEY_TAB || key == KEY_UP || key == KEY_DOWN);
}

// Input that may change what the screen shows: a key (a pressed button, the
// focus, another screen), a mouse button going down or up. The controls have
// no look for the pointer over them, so moving it changes nothing, and a
// modifier alone changes nothing until its key comes. Of the GUI's own
// events only a click and a tick report a change.
bool changesPicture(const SEvent& event) {
    switch (event.EventType) {
    case EET_KEY_INPUT_EVENT:
        return !isModifier(event.KeyInput.Key) && !isFocusKeyRelease(event);
    case EET_MOUSE_INPUT_EVENT:
        return event.MouseInput.Event != EMIE_MOUSE_MOVED && event.MouseInput.Event != EMIE_MOUSE_WHEEL;
    case EET_GUI_EVENT:
        return isGuiEvent(event, gui::EGET_BUTTON_CLICKED) || isGuiEvent(event, gui::EGET_CHECKBOX_CHANGED);
    default:
        return false;
    }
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
    // The window's events first: a close request among them closes the
    // device, and run() then says so before the loop would sleep.
    while (readWindowEvents() && device->run() && !stopSignal()) {
        runFrame();
    }
}

// Input reaches the game from the window's events. False once the window is
// gone.
bool Application::readWindowEvents() {
    game.window()->readEvents();
    if (game.window()->takeRepaintRequest()) {
        pictureChanged = true;
    }
    return !game.window()->destroyedFromOutside();
}

bool Application::windowShown() const { return game.window()->isShown(); }

// Nothing in the game moves by itself between two events: the engine's own
// time-driven drawing (tooltips, a text cursor's blink, animated sprites,
// scene node animators) is all unused here, so only input, the timer and
// the window's own events can change the picture.
bool Application::drawsOnChange() const { return requested.frameLimit != FrameLimitOff; }

// A frame is drawn when the picture may have changed and someone can see
// it; input waits for the pacer, a timer's change shows at once (it comes
// at most every half second). With frame_limit 0, every turn draws.
bool Application::frameDue(FramePacer::Clock::time_point now) const {
    if (!windowShown()) {
        return false;
    }
    if (!drawsOnChange()) {
        return true;
    }
    return timerFired || (pictureChanged && framePacer.isDue(now));
}

// A turn: the pads' input, the timers, a frame if one is due, the splash's
// image loading, and a sleep until something is due. Right after a frame
// the loop goes round once more without sleeping: that turn sends the frame
// to the X server and reads the input that came while it was drawn.
void Application::runFrame() {
    gamePads->readInput(FramePacer::Clock::now());
    followRenderSize();
    if (timerPolled()) {
        updateTimer();
    }
    const FramePacer::Clock::time_point now = FramePacer::Clock::now();
    const bool draw = frameDue(now);
    if (draw) {
        drawFrame(state != ScreenSplash);
        framePacer.frameDrawn(now);
    }
    if (state == ScreenSplash) {
        loadNextScreenImage();
    }
    if (!(draw && drawsOnChange())) {
        waitForNextTurn();
    }
}

bool Application::timerPolled() const { return state == ScreenSplash || state == ScreenTitle; }

// Sleeps until the next thing that may change the picture: an event on the
// window's connection (input, exposure), a stop signal, the timer, the
// pads' next read, or the moment the pacer allows a frame the picture
// already waits for. Drawing
// every turn (frame_limit 0), a shown window only yields.
void Application::waitForNextTurn() {
    if (windowShown() && !drawsOnChange()) {
        device->yield();
        return;
    }
    if (state == ScreenSplash && !imagesToLoad.empty()) {
        return;
    }
    std::optional<long> timerMs;
    if (timerPolled() && timer.isRunning()) {
        timerMs = timer.msUntilExpiry(device->getTimer()->getRealTime());
    }
    std::optional<long> frameMs;
    if (windowShown() && pictureChanged) {
        const auto untilDue = framePacer.nextDue() - FramePacer::Clock::now();
        frameMs = std::chrono::ceil<std::chrono::milliseconds>(untilDue).count();
    }
    const int waitMs = turnWaitMs(timerMs, frameMs, gamePads->msUntilNextRead(FramePacer::Clock::now()));
    game.window()->waitForEvent(waitMs, stopSignalWakeFd());
}

// Every frame shows the picture as it is now, so nothing waits to be drawn
// after it.
void Application::drawFrame(bool withGui) {
    videoDriver->beginScene(true, true, ClearColour, video::SExposedVideoData(), nullptr);
    sceneManager->drawAll();
    if (withGui) {
        guiEnv->drawAll();
    }
    videoDriver->endScene();
    pictureChanged = false;
    timerFired = false;
}

void Application::enterTitle() {
    finishScreenTextures();
    backdropNode->setMaterialTexture(0, loadTexture(TitleImage));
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
    timerFired = true;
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
    if (changesPicture(event)) {
        pictureChanged = true;
    }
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
