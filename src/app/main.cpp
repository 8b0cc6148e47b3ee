#include "application.h"

// Arguments are ignored: the game takes its configuration only from
// data/settings.dat in the working directory.
int main() {
    Application application;
    if (!application.started()) {
        return 1;
    }
    application.run();
    return 0;
}
