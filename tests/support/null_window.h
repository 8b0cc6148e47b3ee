#pragma once

#include <irrTypes.h>

#include "desktop/game_window.h"

// The time of a game on the null device: it moves only when the game sleeps
// (or a test moves it), so timers are tested at exact instants and a test
// never waits on a real clock.
struct SimulatedClock {
    irr::u32 now = 1000;
    void advance(irr::u32 ms) { now += ms; }
};

// The window of a game on the engine's window-less device: always shown,
// with no events. A sleep of the game's moves the simulated clock on by the
// time the game would sleep, and returns at once. The game's loop runs while
// the window is there; the test lets it stand for a number of turns, after
// which it counts as gone until the test allows more, so a test drives the
// real loop a turn at a time. Its keyboard focus and key repeat are the
// test's to set.
class NullWindow : public GameWindow {
public:
    explicit NullWindow(SimulatedClock& clock) : clock(clock) {}

    void allowTurns(int turns) { turnsLeft = turns; }
    void setRefreshRate(double rate) { monitorRate = rate; }
    // The longest sleep the game asked for since the last call; -1: without
    // a time limit, -2: none.
    int takeLongestWait();

    void readEvents() override;
    bool destroyedFromOutside() const override { return gone; }
    bool isShown() const override { return true; }
    bool takeRepaintRequest() override { return false; }
    void waitForEvent(int timeoutMs, int alsoWakeFd) const override;
    double refreshRate() const override { return monitorRate; }
    bool hasKeyboardFocus() const override { return focused; }
    KeyRepeat keyRepeat() const override { return repeat; }

    bool focused = true;
    KeyRepeat repeat;

private:
    SimulatedClock& clock;
    int turnsLeft = 0;
    bool gone = false;
    double monitorRate = 60.0;
    mutable int longestWait = -2;
};
