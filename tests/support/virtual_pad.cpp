/*
 * Makes SDL virtual game controllers: each pad attaches with every standard button and axis, stays
 * open as a joystick so tests can set its inputs, and is detached by instance id when unplugged or
 * destroyed.
 */
#include "virtual_pad.h"

bool startControllersFirst() {
    // The lambda runs on the first call only, so later calls return its first result, even a
    // failure.
    static const bool started = [] {
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        return SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    }();
    return started;
}

VirtualPad::VirtualPad(const char* name) {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    // Low bits set, one per button and per axis, so every one is declared present.
    desc.button_mask = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1;
    desc.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1;
    desc.name = name;
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    // On failure joystick stays null, so plugged() reports false and unplug does nothing.
    if (index < 0) {
        return;
    }
    joystick = SDL_JoystickOpen(index);
    id = joystick ? SDL_JoystickInstanceID(joystick) : -1;
}

VirtualPad::~VirtualPad() { unplug(); }

void VirtualPad::set(SDL_GameControllerButton button, bool down) {
    SDL_JoystickSetVirtualButton(joystick, button, down ? SDL_PRESSED : SDL_RELEASED);
}

void VirtualPad::set(SDL_GameControllerAxis axis, Sint16 value) {
    SDL_JoystickSetVirtualAxis(joystick, axis, value);
}

// SDL detaches by device index, which moves as other devices come and go.
void VirtualPad::unplug() {
    if (!joystick) {
        return;
    }
    SDL_JoystickClose(joystick);
    joystick = nullptr;
    for (int index = 0; index < SDL_NumJoysticks(); ++index) {
        if (SDL_JoystickGetDeviceInstanceID(index) == id) {
            SDL_JoystickDetachVirtual(index);
            break;
        }
    }
}
