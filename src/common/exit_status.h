#pragma once

// How the game ended, as its exit status tells a shell or a launcher.
// 0: Exit, or the window closed by the player or the desktop.
constexpr int ExitStatusPlayed = 0;
// No window could be opened (no X display, or it went away before the
// window existed).
constexpr int ExitStatusCannotOpen = 1;
// The display went away under the game: its window destroyed by another
// program, the X server ended or closed the game's connection. The player
// did not ask to quit, so this is not 0.
constexpr int ExitStatusDisplayLost = 3;
// SIGINT, SIGTERM or SIGHUP: 128 + the signal's number, as a shell reports
// a process the signal ended.
constexpr int ExitStatusSignalBase = 128;
