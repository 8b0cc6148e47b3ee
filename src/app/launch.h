#pragma once

#include <irrlicht.h>

#include <functional>

#include "desktop/game_device.h"

// Opens the game's device and window for a request; nulls when none can be
// made. The device may use another renderer than the one asked for.
using DeviceOpener = std::function<GameDevice(const DeviceRequest&)>;

// The time the game's timers and pacing go by, in milliseconds, wrapping at
// 2^32.
using GameClock = std::function<irr::u32()>;

// What the game starts from, handed in by main: where the settings file is,
// how the device is opened (on the monitor main chose), and the clock;
// without one, the engine's real time.
struct Launch {
    const char* settingsPath;
    DeviceOpener openDevice;
    GameClock clock;
};
