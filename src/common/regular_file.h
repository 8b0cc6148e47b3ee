#pragma once

// Opens `path` for reading if it is a regular file, and returns its
// descriptor (close-on-exec), or -1. The open never blocks (a FIFO with no
// writer would hold the game for good) and the type is checked on what was
// opened, so nothing can be swapped in between. A missing or unreadable path
// gives -1 silently; anything else there (a FIFO, a directory, a device, a
// socket) logs "<path> is not a regular file; <otherwise>" and gives -1.
int openRegularFile(const char* path, const char* otherwise);

// openRegularFile() for a caller that hands the path on to a reader of its
// own (the engine's): whether it names a regular file now.
bool isRegularFile(const char* path, const char* otherwise);
