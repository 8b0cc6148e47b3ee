#include "null_window.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "desktop/monitor_refresh.h"

namespace {

const int LongestSleepMs = 100;

}  // namespace

void NullWindow::waitForEvent(int timeoutMs, int /*alsoWakeFd*/) const {
    const int sleepMs = timeoutMs < 0 ? LongestSleepMs : std::min(timeoutMs, LongestSleepMs);
    std::this_thread::sleep_for(std::chrono::milliseconds(sleepMs));
}

double NullWindow::refreshRate() const { return DefaultRefreshRate; }
