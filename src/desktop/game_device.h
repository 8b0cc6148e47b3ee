#pragma once

#include <irrlicht.h>

#include <functional>
#include <memory>

#include "common/window_request.h"
#include "desktop/game_window.h"
#include "desktop/monitors.h"
#include "desktop/x_display.h"

class ReleaseOnDisplayLoss;

// What the settings ask of the engine device.
struct DeviceRequest {
    irr::video::E_DRIVER_TYPE driverType = irr::video::EDT_BURNINGSVIDEO;
    // Full-screen or a window, and the window's size; full-screen always
    // shows the monitor's own size.
    WindowRequest window;
};

// The window and the engine device that draws into it, owned together: the
// device is dropped first, as it draws into the window. Both null when
// nothing could be opened; the device alone null when another program
// destroyed the window first.
class GameDevice {
public:
    GameDevice();
    GameDevice(std::unique_ptr<GameWindow> window, irr::IrrlichtDevice* device);
    ~GameDevice();
    GameDevice(GameDevice&& other) noexcept;
    GameDevice& operator=(GameDevice&& other) noexcept;
    GameDevice(const GameDevice&) = delete;
    GameDevice& operator=(const GameDevice&) = delete;

    irr::IrrlichtDevice* device() const { return engine; }
    GameWindow* window() const { return shown.get(); }
    // What to free before the process ends on a display lost for good (the
    // sound device), from now until it is replaced or cleared (null).
    void releaseOnDisplayLoss(std::function<void()> release);

private:
    std::unique_ptr<ReleaseOnDisplayLoss> lossRelease;
    std::unique_ptr<GameWindow> shown;
    irr::IrrlichtDevice* engine = nullptr;
};

// Opens the game's window on `monitor` of `display` (taken over) and the
// engine device that draws into it, with the requested renderer; when OpenGL
// cannot be had, the software renderer draws instead. A window larger than
// the monitor's work area is fitted to it. Logs what became of the size
// asked for: raised to the smallest window, or left for full-screen. Logs a line and returns nulls
// when no window can be opened at all (no display). A window destroyed by
// another program before the device is made gets no device (its line is
// logged); one destroyed while it is made ends the game at once with
// ExitStatusDisplayLost.
GameDevice openGameDevice(XDisplayPtr display, const ScreenRect& monitor, const DeviceRequest& request);
