#pragma once

#include "desktop/game_window.h"

// The window of a game on the engine's window-less device: always shown,
// never destroyed, with no events. A wait sleeps, at most a tenth of a
// second, so that a test that turns the loop never blocks for long. Its
// keyboard focus and key repeat are the test's to set.
class NullWindow : public GameWindow {
public:
    void readEvents() override {}
    bool destroyedFromOutside() const override { return false; }
    bool isShown() const override { return true; }
    bool takeRepaintRequest() override { return false; }
    void waitForEvent(int timeoutMs, int alsoWakeFd) const override;
    double refreshRate() const override;
    bool hasKeyboardFocus() const override { return focused; }
    KeyRepeat keyRepeat() const override { return repeat; }

    bool focused = true;
    KeyRepeat repeat;
};
