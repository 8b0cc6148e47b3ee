#pragma once

#include <SDL.h>

// A game controller that SDL makes itself and maps as a standard pad: every
// SDL_CONTROLLER_BUTTON_* (the D-pad as buttons, as SDL maps no hat to it)
// and every axis. Held open as a joystick so that its buttons and axes can be
// set; what is set reaches whoever opened it as a controller at SDL's next
// update. SDL's controllers must be started (by the game, or by
// startControllersFirst()). Pulled out when destroyed.
class VirtualPad {
public:
    explicit VirtualPad(const char* name = "Quarrystone test pad");
    ~VirtualPad();
    VirtualPad(const VirtualPad&) = delete;
    VirtualPad& operator=(const VirtualPad&) = delete;

    // False when SDL could not make it (its error is in SDL_GetError()).
    bool plugged() const { return joystick != nullptr; }
    SDL_JoystickID instance() const { return id; }
    // True once something in the process opened it as a game controller.
    bool openedAsController() const { return plugged() && SDL_GameControllerFromInstanceID(id) != nullptr; }

    void set(SDL_GameControllerButton button, bool down);
    // True once SDL's update has read the button as `down`: whoever reads
    // the pad has had its news of it.
    bool read(SDL_GameControllerButton button, bool down) const {
        return SDL_JoystickGetButton(joystick, button) == (down ? 1 : 0);
    }
    void set(SDL_GameControllerAxis axis, Sint16 value);
    void unplug();

private:
    SDL_Joystick* joystick = nullptr;
    SDL_JoystickID id = -1;
};

// Starts SDL's controllers once, as the game does, for a pad plugged in
// before the game starts. On the test's main thread, with no sound device
// open: SDL's starts are not safe beside another thread's.
bool startControllersFirst();
