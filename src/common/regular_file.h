#pragma once

#include <cstdint>
#include <string>

// What a look at a file the game is given found.
enum class FileCheck {
    Regular,     // a regular file within the size asked for
    Missing,     // no such name at all
    Unreadable,  // there, but it cannot be opened: no permission, a dangling link
    NotRegular,  // a FIFO, a directory, a device, a socket
    TooLarge,    // a regular file larger than the size asked for
};

struct CheckedFile {
    int fd;  // open for reading (close-on-exec) if Regular, else -1
    FileCheck check;
};

// Opens `path` for reading if it is a regular file of at most `maxBytes`.
// The open never blocks (a FIFO with no writer would hold the game for good)
// and the type and size are checked on what was opened, so nothing can be
// swapped in between. Logs nothing.
CheckedFile openCheckedFile(const char* path, uint64_t maxBytes);

// The line that says why `path` is not read, for anything but Regular and
// Missing (empty for those): "<path> is not a regular file; <otherwise>",
// "<path> cannot be read; <otherwise>", "<path> is larger than <maxBytes>
// bytes; <otherwise>".
std::string fileProblemLine(const char* path, FileCheck check, uint64_t maxBytes, const char* otherwise);

// Opens `path` for reading if it is a regular file, and returns its
// descriptor, or -1. A missing or unreadable path gives -1 silently;
// anything else there (a FIFO, a directory, a device, a socket) logs "<path>
// is not a regular file; <otherwise>" and gives -1.
int openRegularFile(const char* path, const char* otherwise);

// openRegularFile() for a caller that hands the path on to a reader of its
// own (the engine's): whether it names a regular file now.
bool isRegularFile(const char* path, const char* otherwise);

// Reads the regular file at `path` into `text`, at most `maxBytes` of it;
// false, with `text` empty, when openRegularFile() gives none. A longer file
// is cut there, with the line "<path> is longer than <maxBytes> bytes; only
// its start is read".
bool readRegularFile(const char* path, uint64_t maxBytes, const char* otherwise, std::string& text);
