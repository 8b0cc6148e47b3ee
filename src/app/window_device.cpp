#include "app/window_device.h"

#include "app/engine_fullscreen.h"
#include "app/retry.h"
#include "app/x_failures.h"
#include "common/log.h"

using namespace irr;

IrrlichtDevice* openWindowDevice(const DeviceRequest& request) {
    const bool engineSwitchesMode = engineFullscreen(request.fullscreen);
    const auto create = [&](video::E_DRIVER_TYPE driver) {
        return retryWhileNull([&] {
            return createDevice(driver, request.windowSize, 32, engineSwitchesMode, false, false, nullptr);
        }, 3);
    };
    // A GL driver that cannot set up a context under this X server raises an
    // X error inside the device creation; Xlib's own handler would end the
    // game there, before the software renderer could be tried.
    watchXFailures(nullptr);
    IrrlichtDevice* device = create(request.driverType);
    if (!device && request.driverType == video::EDT_OPENGL) {
        logMessage("OpenGL is not available; using the software renderer");
        device = create(video::EDT_BURNINGSVIDEO);
    }
    if (!device) {
        logMessage("ERROR: cannot open the game window (no X display?)");
    }
    return device;
}
