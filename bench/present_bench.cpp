// present_bench WIDTH HEIGHT SERVER_PID BLOCKS PRESENTS: what putting one
// whole frame into a window costs, the engine's way beside the game's.
//
// - engine: what Burning's Video's present does (CIrrDeviceLinux::present):
//   the frame copied row by row into an XImage of plain memory, then one
//   XPutImage of the whole window.
// - shm: the game's FramePresenter: the frame copied into its image
//   (shared memory) and presented whole.
//
// Each present ends with an XSync, so that the X server has done its part
// before the next one starts and its CPU falls into the right block. Blocks
// of PRESENTS presents alternate between the two ways, BLOCKS of each; a
// line "block <way> <client CPU ns a present> <server CPU ns a present>
// <wall ns a present>" is printed per block, the client's CPU time of this
// thread, the server's from /proc/SERVER_PID/schedstat.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "desktop/frame_presenter.h"
#include "desktop/x_failures.h"

namespace {

long long threadCpuNs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1000000000LL + ts.tv_nsec;
}

long long serverCpuNs(const std::string& pid) {
    std::ifstream in("/proc/" + pid + "/schedstat");
    long long ns = 0;
    in >> ns;
    return ns;
}

long long wallNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 6) {
        std::fprintf(stderr, "usage: present_bench WIDTH HEIGHT SERVER_PID BLOCKS PRESENTS\n");
        return 2;
    }
    const int width = std::atoi(argv[1]);
    const int height = std::atoi(argv[2]);
    const std::string serverPid = argv[3];
    const int blocks = std::atoi(argv[4]);
    const int presents = std::atoi(argv[5]);
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "present_bench: no X display\n");
        return 1;
    }
    watchXFailures(display);
    const int screen = DefaultScreen(display);
    const Window window = XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0, static_cast<unsigned>(width),
                                              static_cast<unsigned>(height), 0, 0, 0);
    XSelectInput(display, window, StructureNotifyMask);
    XMapWindow(display, window);
    for (XEvent event; XNextEvent(display, &event), event.type != MapNotify;) {
    }

    // A frame that is not all one colour, as the renderer would leave it.
    std::vector<std::uint32_t> frame(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (std::size_t i = 0; i < frame.size(); ++i) {
        frame[i] = 0xFF000000u | static_cast<std::uint32_t>(i * 2654435761u >> 8);
    }
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;

    XImage* engineImage = XCreateImage(display, DefaultVisual(display, screen), 24, ZPixmap, 0, nullptr,
                                       static_cast<unsigned>(width), static_cast<unsigned>(height), 32, 0);
    engineImage->data = static_cast<char*>(std::calloc(static_cast<std::size_t>(engineImage->bytes_per_line), height));
    // Gone before the connection closes.
    auto presenter = std::make_unique<FramePresenter>(display, window);
    if (!presenter->usable() || !presenter->resize(width, height) || !presenter->sharedMemory()) {
        std::fprintf(stderr, "present_bench: the presenter has no shared memory here\n");
        return 1;
    }

    const auto engineWay = [&] {
        for (int y = 0; y < height; ++y) {
            std::memcpy(engineImage->data + static_cast<std::size_t>(y) * engineImage->bytes_per_line,
                        &frame[static_cast<std::size_t>(y) * static_cast<std::size_t>(width)], rowBytes);
        }
        XPutImage(display, window, DefaultGC(display, screen), engineImage, 0, 0, 0, 0, static_cast<unsigned>(width),
                  static_cast<unsigned>(height));
    };
    const auto sharedWay = [&] {
        std::uint8_t* to = presenter->pixels();
        for (int y = 0; y < height; ++y) {
            std::memcpy(to + static_cast<std::size_t>(y) * static_cast<std::size_t>(presenter->pitch()),
                        &frame[static_cast<std::size_t>(y) * static_cast<std::size_t>(width)], rowBytes);
        }
        presenter->present({0, 0, width, height});
    };
    // Warm: pages touched, the server's picture made.
    engineWay();
    sharedWay();
    XSync(display, False);
    for (int block = 0; block < 2 * blocks; ++block) {
        const bool shm = block % 2 == 1;
        const long long server0 = serverCpuNs(serverPid);
        const long long wall0 = wallNs();
        long long clientNs = 0;
        for (int n = 0; n < presents; ++n) {
            const long long start = threadCpuNs();
            if (shm) {
                sharedWay();
            } else {
                engineWay();
            }
            clientNs += threadCpuNs() - start;
            XSync(display, False);
        }
        const long long server = serverCpuNs(serverPid) - server0;
        const long long wall = wallNs() - wall0;
        std::printf("block %s %lld %lld %lld\n", shm ? "shm" : "engine", clientNs / presents, server / presents,
                    wall / presents);
        std::fflush(stdout);
    }
    XDestroyImage(engineImage);
    presenter.reset();
    XDestroyWindow(display, window);
    XCloseDisplay(display);
    return 0;
}
