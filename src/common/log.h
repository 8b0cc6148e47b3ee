#pragma once

// Writes `text` and a line feed to standard output and flushes at once, so
// the game's lines interleave correctly with the engine's own log.
void logMessage(const char* text);
