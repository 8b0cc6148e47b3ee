#pragma once

#include <functional>

struct _XDisplay;

// Exit status when the display goes away under the game: its window was
// destroyed by another program, or the X server ended. The player did not
// ask to quit, so this is not 0; 1 stays "no window could be opened".
constexpr int ExitStatusDisplayLost = 3;

// Replaces Xlib's handlers, which end the process with status 1 on the first
// X error and on a lost connection, for the rest of the run:
// - an X error about the window given to watchGameWindow() (it no longer
//   exists) is remembered for gameWindowFailed() and otherwise ignored, as
//   are errors on `ownConnection`, whose user checks its results (windows
//   come and go while it looks through them; null before it exists); any
//   other error is logged and the game goes on;
// - a lost connection logs one line, calls the function given to
//   releaseOnDisplayLoss() and ends the process with ExitStatusDisplayLost.
//   Xlib allows no return from there.
void watchXFailures(_XDisplay* ownConnection);
void watchGameWindow(unsigned long gameWindow);

// True once an X request on the game's window failed because it is gone.
bool gameWindowFailed();

// What to free before the process ends on a lost connection (the sound
// device); an empty function clears it.
void releaseOnDisplayLoss(std::function<void()> release);
