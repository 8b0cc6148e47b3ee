#pragma once

#include <irrlicht.h>

#include <functional>

// What the settings ask of the engine device.
struct DeviceRequest {
    irr::video::E_DRIVER_TYPE driverType;
    irr::core::dimension2du windowSize;
    bool fullscreen;
};

// Opens the game's device for a request; null when no device can be made.
// The device may use another renderer than the one asked for.
using DeviceOpener = std::function<irr::IrrlichtDevice*(const DeviceRequest&)>;

// What the game starts from, handed in by main: where the settings file is,
// the size of the screen the window must fit (0 x 0 when it is not known),
// and how the device is opened.
struct Launch {
    const char* settingsPath;
    irr::core::dimension2du screenSize;
    DeviceOpener openDevice;
};
