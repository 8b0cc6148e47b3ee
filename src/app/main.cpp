#include <malloc.h>

#include "app/x_failures.h"
#include "application.h"

// Arguments are ignored: the game takes its configuration only from
// data/settings.dat in the working directory.
int main() {
    // Decoded screen images are megabytes each and short-lived. glibc would
    // raise its mmap threshold after the first is freed and keep the later
    // ones in the heap, where the freed space lingers; fixing the threshold
    // gives every such buffer back to the system as soon as it is freed.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    // Fixing it also stops glibc raising the trim threshold with it; left at
    // 128 KiB, the heap top would shrink and grow again every frame (a brk
    // call and a TLB flush on every CPU each time, a third of a frame's CPU
    // with OpenGL). Free space at the heap top is kept up to this much.
    mallopt(M_TRIM_THRESHOLD, 32 * 1024 * 1024);
    Application application;
    if (!application.started()) {
        return 1;
    }
    application.run();
    return application.windowDestroyed() ? ExitStatusDisplayLost : 0;
}
