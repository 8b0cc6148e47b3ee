/*
 * Each event read spends one allowed turn, and each timed wait advances the simulated clock rather
 * than sleeping.
 */
#include "null_window.h"

void NullWindow::readEvents() {
    gone = turnsLeft <= 0;
    if (!gone) {
        --turnsLeft;
    }
}

void NullWindow::waitForEvent(int timeoutMs, int /*alsoWakeFd*/) const {
    if (timeoutMs > 0) {
        clock.advance(static_cast<irr::u32>(timeoutMs));
    }
    // Once an unbounded wait (-1) is recorded it stays, and the -2 mark yields to any wait.
    if (longestWait != -1 && (timeoutMs < 0 || timeoutMs > longestWait)) {
        longestWait = timeoutMs;
    }
}

int NullWindow::takeLongestWait() {
    const int wait = longestWait;
    longestWait = -2;
    return wait;
}
