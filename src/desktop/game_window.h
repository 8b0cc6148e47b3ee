#pragma once

#include "common/key_repeat.h"

class FramePresenter;

// What the game's main loop asks of the window it draws into: its events,
// whether anyone can see it, a wait for its next event, the rate of the
// monitor it is on, and for the pads the keyboard's focus and repeat. The desktop's window (desktop_window.h) is
// one; the tests on the engine's window-less device have another.
class GameWindow {
public:
    virtual ~GameWindow() = default;

    // Reads every event waiting: input goes to the engine's device, what the
    // window went through is noted.
    virtual void readEvents() = 0;
    // True once another program destroyed the window, as of the last
    // readEvents().
    virtual bool destroyedFromOutside() const = 0;
    // False while nobody can see a frame (minimised, fully covered).
    virtual bool isShown() const = 0;
    // True, once, when the window needs a frame though the game's picture did
    // not change (exposed, resized, shown again).
    virtual bool takeRepaintRequest() = 0;
    // Waits until an event comes, `alsoWakeFd` (if not -1) is readable, or
    // `timeoutMs` have passed (-1: no time limit).
    virtual void waitForEvent(int timeoutMs, int alsoWakeFd) const = 0;
    // The refresh rate of the monitor the window is on, in Hz.
    virtual double refreshRate() const = 0;
    // True while keys typed now would reach the game.
    virtual bool hasKeyboardFocus() const = 0;
    // How a held key repeats on this desktop.
    virtual KeyRepeat keyRepeat() const = 0;
    // What puts the software renderer's frames into the window in place of
    // the engine, or null where the engine presents them itself.
    virtual FramePresenter* presenter() { return nullptr; }
};
