#include "app/application.h"
#include "app/window_device.h"
#include "app/x_failures.h"
#include "app/x_screen.h"

// Arguments are ignored: the game takes its configuration only from
// data/settings.dat in the working directory.
int main() {
    Application application({"data/settings.dat", queryXScreenSize(), openWindowDevice});
    if (!application.started()) {
        return 1;
    }
    application.run();
    return application.windowDestroyed() ? ExitStatusDisplayLost : 0;
}
