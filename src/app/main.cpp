#include "app/application.h"
#include "common/exit_status.h"
#include "common/stop_signals.h"
#include "desktop/game_device.h"
#include "desktop/monitors.h"

// Arguments are ignored: the game takes its configuration only from
// data/settings.dat in the working directory.
int main() {
    watchStopSignals();
    XDisplayPtr display = openXDisplay();
    const ScreenRect monitor = gameMonitor(display.get());
    Application application(
        {"data/settings.dat",
         [&](const DeviceRequest& request) { return openGameDevice(std::move(display), monitor, request); },
         GameClock()});
    if (!application.started()) {
        // A window destroyed before the engine could draw into it.
        return application.windowDestroyedFromOutside() ? ExitStatusDisplayLost : ExitStatusCannotOpen;
    }
    application.run();
    if (application.windowDestroyedFromOutside()) {
        return ExitStatusDisplayLost;
    }
    return stopSignal() ? ExitStatusSignalBase + stopSignal() : ExitStatusPlayed;
}
