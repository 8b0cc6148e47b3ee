#pragma once

// SIGINT, SIGTERM and SIGHUP ask the game to end the way Exit does, from
// the main loop, so that the device and the sound device close properly.
// The exit status then tells which signal it was (ExitStatusSignalBase).

#include <chrono>

// The game's own ending gets this long after a stop signal; then the stop
// watcher ends it (see watchStopSignals).
constexpr std::chrono::milliseconds StopGrace{1000};
// What a release set with releaseOnForcedStop() may take at most.
constexpr std::chrono::milliseconds ForcedStopReleaseLimit{500};

// Installs the handlers; call first thing in main. From then on:
// - a stop signal asks the main loop to end (stopSignal(), the wake
//   descriptor), and the stop watcher, a thread of its own, makes sure it
//   does: if the process still runs StopGrace later (its main thread stuck
//   inside Xlib on a frozen X server, say), the watcher runs the release set
//   by releaseOnForcedStop() and ends the process with
//   ExitStatusSignalBase + the signal;
// - a second stop signal, of any kind, ends the game at once, as it would
//   without the handler: a player pressing Ctrl-C again gets the shell back;
// - SIGPIPE is ignored: a closed standard output (`| head -n1`) fails the
//   write of a log line, never the game.
void watchStopSignals();

// The signal that asked the game to end, or 0.
int stopSignal();

// Readable once a stop signal has come (-1 before watchStopSignals()): a
// wait for events also waits on it.
int stopSignalWakeFd();

// What the stop watcher closes before it ends the process (the sound
// device), or nullptr for nothing. It is called from the watcher's thread
// while the main thread may be stuck anywhere, so it must be safe from any
// thread and return within ForcedStopReleaseLimit. Whoever sets it clears it.
void releaseOnForcedStop(void (*release)());

// Blocks the stop signals in the calling thread and in the threads it starts
// later (SDL's among them). The kernel then hands them to the main thread,
// whose wait in poll() they end at once. For every thread the game starts.
void leaveStopSignalsToMainThread();
