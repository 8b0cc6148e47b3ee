#include "desktop/display_probe.h"

#include <X11/Xlib.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace {

// A live server answers a new connection in a few milliseconds, a busy one
// in some more.
const auto ProbePatience = std::chrono::milliseconds(1500);

}  // namespace

bool displayAnswers(const char* name) {
    struct Probe {
        std::mutex lock;
        std::condition_variable done;
        bool finished = false;
        bool answered = false;
    };
    auto probe = std::make_shared<Probe>();
    // On a thread of its own, so that a server that never answers cannot
    // hold the caller: the probe then outlives the wait, and the process
    // ends with it still waiting.
    std::thread([probe, display = std::string(name)] {
        Display* fresh = XOpenDisplay(display.c_str());
        if (fresh) {
            XCloseDisplay(fresh);
        }
        const std::lock_guard<std::mutex> held(probe->lock);
        probe->finished = true;
        probe->answered = fresh != nullptr;
        probe->done.notify_one();
    }).detach();
    std::unique_lock<std::mutex> held(probe->lock);
    probe->done.wait_for(held, ProbePatience, [&] { return probe->finished; });
    return probe->answered;
}
