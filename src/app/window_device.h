#pragma once

#include "app/launch.h"

// Opens the game's window on the X display with the requested renderer. A
// busy X server gets a few more tries; when OpenGL cannot be had, the
// software renderer is used instead. Logs a line and returns null when no
// window can be opened at all.
irr::IrrlichtDevice* openWindowDevice(const DeviceRequest& request);
