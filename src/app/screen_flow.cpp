// The screen flow: the main loop, the one-shot timer and the input handling
// that moves the game from screen to screen.
#include "application.h"

#include "app/desktop_window.h"
#include "gui_ids.h"
#include "music_player.h"
#include "screen_gui.h"
#include "screen_images.h"
#include "texture_preloader.h"

using namespace irr;

namespace {

const u32 BlinkHalfPeriodMs = 500;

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

}  // namespace

void Application::run() {
    if (!device) {
        return;
    }
    while (device->run() && !desktopWindow->destroyedFromOutside()) {
        runFrame();
    }
}

void Application::runFrame() {
    if (texturePreloader && texturePreloader->poll()) {
        finishScreenTextures();
    }
    drawFrame(state != ScreenSplash);
    if (state == ScreenSplash || state == ScreenTitle) {
        updateTimer();
    }
    device->yield();
}

void Application::drawFrame(bool withGui) {
    videoDriver->beginScene(true, true, clearColor, video::SExposedVideoData(), nullptr);
    sceneManager->drawAll();
    if (withGui) {
        guiEnv->drawAll();
    }
    videoDriver->endScene();
}

void Application::enterTitle() {
    finishScreenTextures();
    backdropNode->setMaterialTexture(0, videoDriver->getTexture(TitleImage));
    drawFrame(true);
    state = ScreenTitle;
    startTimer(BlinkHalfPeriodMs, TimerBlink);
}

// Every screen change: the state, then the backdrop image (when the screen
// has one of its own), then the controls.
void Application::changeScreen(ScreenState next, video::ITexture* image) {
    state = next;
    if (image) {
        backdropNode->setMaterialTexture(0, image);
    }
    if (screenGui) {
        screenGui->showState(next);
    }
}

void Application::startTimer(u32 durationMs, TimerEvent event) {
    timerEvent = event;
    timerDuration = durationMs;
    timerRunning = true;
    timerStart = device->getTimer()->getRealTime();
}

void Application::stopTimer() {
    timerRunning = false;
    timerEvent = TimerNone;
    timerDuration = 0;
    timerStart = 0;
}

void Application::updateTimer() {
    if (timerRunning && timerHasExpired(device->getTimer()->getRealTime(), timerStart, timerDuration)) {
        onTimer(timerEvent);
    }
}

void Application::onTimer(TimerEvent event) {
    switch (event) {
    case TimerBlink:
        if (screenGui) {
            screenGui->toggleBlink();
        }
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
    // Log lines go on to the engine's own output. They are turned away before
    // anything else is read: the screen images are decoded on a worker
    // thread, whose load errors reach this receiver from that thread.
    if (event.EventType == EET_LOG_TEXT_EVENT) {
        return false;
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
    if (clickedButtonId(event) == GuiIdDone || isKeyRelease(event, KEY_ESCAPE)) {
        // The options share the menu's image, so it stays on the plane.
        changeScreen(ScreenMenu, nullptr);
        return true;
    }
    if (isGuiEvent(event, gui::EGET_CHECKBOX_CHANGED) && event.GUIEvent.Caller->getID() == GuiIdMusicOn) {
        const bool ticked = static_cast<gui::IGUICheckBox*>(event.GUIEvent.Caller)->isChecked();
        if (musicPlayer) {
            musicPlayer->setVolume(ticked ? 1.0f : 0.0f);
        }
        return true;
    }
    return false;
}
