#pragma once

#include <chrono>
#include <thread>

// A busy X server can refuse a new connection for a moment (EAGAIN). Calls
// `attempt` until it returns something non-null, at most `tries` times with a
// short pause between; returns the last result.
template <typename Attempt>
auto retryWhileNull(Attempt attempt, int tries = 5) -> decltype(attempt()) {
    auto result = attempt();
    for (int done = 1; !result && done < tries; ++done) {
        std::this_thread::sleep_for(std::chrono::milliseconds(40));
        result = attempt();
    }
    return result;
}
