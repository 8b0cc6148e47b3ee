#include "desktop/game_device.h"

#include <string>
#include <utility>

#include "common/log.h"
#include "desktop/desktop_window.h"
#include "desktop/gl_visual.h"
#include "desktop/free_area.h"
#include "desktop/retry.h"
#include "desktop/window_plan.h"
#include "desktop/x_failures.h"

using namespace irr;

namespace {

// The monitor at `rect`, with its name.
Monitor namedMonitor(_XDisplay* display, const ScreenRect& rect) {
    for (const Monitor& m : queryMonitors(display)) {
        if (m.rect == rect) {
            return m;
        }
    }
    return {rect, false, ""};
}

WindowSetup windowSetup(_XDisplay* display, const ScreenRect& monitor, const DeviceRequest& request) {
    WindowSetup setup;
    const bool fullscreen = request.window.fullscreen;
    const FrameExtents frame = fullscreen ? FrameExtents{} : expectedFrame(display);
    setup.rect = planWindow(request.window, monitor, freeAreaOn(display, monitor), frame);
    setup.frame = frame;
    setup.request = request.window;
    setup.fullscreenHead = fullscreen ? fullscreenHead(display, monitor) : -1;
    setup.visual = request.driverType == video::EDT_OPENGL ? engineGlVisual(display) : 0;
    setup.monitor = namedMonitor(display, monitor);
    return setup;
}

// A window is never smaller than every screen needs; full-screen never
// switches a video mode: it is the monitor as it is.
void noteSize(const ScreenRect& monitor, const WindowRequest& request) {
    if (!request.fullscreen && request.raised) {
        const std::string line =
            "The window is raised to the smallest that shows every screen: " + std::to_string(request.width) +
            " x " + std::to_string(request.height);
        logMessage(line.c_str());
    }
    if (!request.fullscreen || !request.sizeGiven() ||
        (request.width == monitor.width && request.height == monitor.height)) {
        return;
    }
    const std::string line = "Full-screen shows the monitor's own " + std::to_string(monitor.width) + " x " +
                             std::to_string(monitor.height) +
                             "; screen_width and screen_height apply to windowed play";
    logMessage(line.c_str());
}

// Never for a window that is gone: the engine would take the sizes of failed
// queries, and OpenGL then writes past buffers made for a window of no size.
// Null when the window went before a device could be made.
IrrlichtDevice* createDrawingDevice(DesktopWindow& window, video::E_DRIVER_TYPE driver) {
    SIrrlichtCreationParameters parameters;
    parameters.DriverType = driver;
    parameters.WindowSize = window.size();
    parameters.Bits = 32;
    parameters.Fullscreen = false;
    parameters.Stencilbuffer = false;
    parameters.Vsync = false;
    parameters.WindowId = reinterpret_cast<void*>(window.windowId());
    return retryWhileNull(
        [&]() -> IrrlichtDevice* {
            if (!window.stillThere()) {
                return nullptr;
            }
            IrrlichtDevice* device = createDeviceEx(parameters);
            if (!window.stillThere()) {
                // Gone while the device was made: whatever the device holds
                // may already be spoilt, so it is neither used nor dropped,
                // and the game ends here with its line logged.
                endAtOnce(ExitStatusDisplayLost);
            }
            return device;
        },
        3);
}

}  // namespace

GameDevice::GameDevice() = default;

GameDevice::GameDevice(std::unique_ptr<GameWindow> window, IrrlichtDevice* device)
    : shown(std::move(window)), engine(device) {}

GameDevice::~GameDevice() {
    lossRelease.reset();
    if (engine) {
        engine->drop();
    }
}

GameDevice::GameDevice(GameDevice&& other) noexcept
    : lossRelease(std::move(other.lossRelease)),
      shown(std::move(other.shown)),
      engine(std::exchange(other.engine, nullptr)) {}

GameDevice& GameDevice::operator=(GameDevice&& other) noexcept {
    if (this != &other) {
        if (engine) {
            engine->drop();
        }
        lossRelease = std::move(other.lossRelease);
        engine = std::exchange(other.engine, nullptr);
        shown = std::move(other.shown);
    }
    return *this;
}

void GameDevice::releaseOnDisplayLoss(std::function<void()> release) {
    lossRelease.reset();
    if (release) {
        lossRelease = std::make_unique<ReleaseOnDisplayLoss>(std::move(release));
    }
}

GameDevice openGameDevice(XDisplayPtr display, const ScreenRect& monitor, const DeviceRequest& request) {
    if (!display || monitor.empty()) {
        logMessage("ERROR: cannot open the game window (no X display?)");
        return {};
    }
    noteSize(monitor, request.window);
    const WindowSetup setup = windowSetup(display.get(), monitor, request);
    auto window = std::make_unique<DesktopWindow>(std::move(display), setup);
    if (!window->isOpen()) {
        logMessage("ERROR: cannot open the game window");
        return {};
    }
    IrrlichtDevice* device = createDrawingDevice(*window, request.driverType);
    if (!device && request.driverType == video::EDT_OPENGL && !window->destroyedFromOutside()) {
        logMessage("OpenGL is not available; using the software renderer");
        device = createDrawingDevice(*window, video::EDT_BURNINGSVIDEO);
    }
    if (window->destroyedFromOutside()) {
        // Its line is logged; the window stays for the game to see it gone.
        return GameDevice(std::move(window), device);
    }
    if (!device) {
        logMessage("ERROR: cannot open the game window");
        return {};
    }
    window->attach(device);
    return GameDevice(std::move(window), device);
}
