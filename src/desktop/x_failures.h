#pragma once

#include <functional>

#include "common/exit_status.h"

struct _XDisplay;

// Replaces Xlib's handlers, which end the process with status 1 and their
// own text on the first X error and on a lost connection. Called right after
// the game's connection `ownConnection` opens, before any other request, and
// in force for the rest of the run, the engine's connection included:
// - an error on the game's connection inside an XRequestTrap goes to the
//   trap;
// - an error about the window given to watchGameWindow() (it no longer
//   exists), and any error from the engine's connection once that window is
//   known to be gone (its requests on the window's drawables fail in turn),
//   is remembered for gameWindowFailed() and adds no line: the window's loss
//   has a line of its own;
// - any other error is logged and the game goes on;
// - a lost connection logs one line and ends the process: before the game
//   window exists with "ERROR: cannot open the game window" and
//   ExitStatusCannotOpen; after, with ExitStatusDisplayLost, once the
//   release of a living ReleaseOnDisplayLoss has run. Xlib allows no return
//   from there. The line tells a connection the X server closed (XKillClient)
//   from a server that is gone.
void watchXFailures(_XDisplay* ownConnection);
// The game window exists from now on.
void watchGameWindow(unsigned long gameWindow);
// The game's own connection has seen the window destroyed.
void noteGameWindowGone();

// True once the game window is known to be gone: an X request on it failed,
// or noteGameWindowGone() was called.
bool gameWindowFailed();

// What to free before the process ends on a lost connection (the sound
// device), for as long as this lives: whoever sets it holds it, and the one
// it replaced is back when they go.
class ReleaseOnDisplayLoss {
public:
    explicit ReleaseOnDisplayLoss(std::function<void()> release);
    ~ReleaseOnDisplayLoss();
    ReleaseOnDisplayLoss(const ReleaseOnDisplayLoss&) = delete;
    ReleaseOnDisplayLoss& operator=(const ReleaseOnDisplayLoss&) = delete;

private:
    std::function<void()> replaced;
};

// Ends the process at once with `status`, after the release of a living
// ReleaseOnDisplayLoss; for states nothing may be cleaned up from.
[[noreturn]] void endAtOnce(int status);

// Checks the requests made on the game's connection during its life: their
// errors are recorded here instead of reaching the handler above. A trap set
// inside another puts the outer one back as it ends.
class XRequestTrap {
public:
    explicit XRequestTrap(_XDisplay* display);
    ~XRequestTrap();
    XRequestTrap(const XRequestTrap&) = delete;
    XRequestTrap& operator=(const XRequestTrap&) = delete;

    // Waits for the server to answer every request made so far (XSync); true
    // when any of those since the trap began failed.
    bool failed();

private:
    _XDisplay* display;
    bool outerActive;
    bool outerCaught;
};
