#pragma once

#include <irrlicht.h>

#include <functional>

#include "desktop/game_device.h"

// Opens the game's device and window for a request; nulls when none can be
// made. The device may use another renderer than the one asked for.
using DeviceOpener = std::function<GameDevice(const DeviceRequest&)>;

// What the game starts from, handed in by main: where the settings file is,
// the size of the monitor the game plays on ("the desktop resolution"; 0 x 0
// when it is not known), and how the device is opened.
struct Launch {
    const char* settingsPath;
    irr::core::dimension2du desktopSize;
    DeviceOpener openDevice;
};
