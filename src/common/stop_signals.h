#pragma once

// SIGINT, SIGTERM and SIGHUP ask the game to end the way Exit does, from
// the main loop, so that the device and the sound device close properly.
// The exit status then tells which signal it was, as a shell reports it.
constexpr int ExitStatusSignalBase = 128;

// Installs the handlers; call before anything else starts.
void watchStopSignals();

// The signal that asked the game to end, or 0.
int stopSignal();

// Readable once a stop signal has come (-1 before watchStopSignals()): a
// wait for events also waits on it.
int stopSignalWakeFd();

// Blocks the stop signals in the calling thread and in the threads it starts
// later (SDL's among them). The kernel then hands them to the main thread,
// whose wait in poll() they end at once. For every thread the game starts.
void leaveStopSignalsToMainThread();
