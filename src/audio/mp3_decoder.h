// One MP3 file decoded on demand to 16-bit stereo at the device's rate.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

struct mpg123_handle_struct;

class Mp3Decoder {
public:
    // Opens `path` and decodes a little of it to make sure it really is MP3
    // audio. nullptr for a missing, unreadable or non-MP3 file, for one past
    // MaxMusicFileBytes and for anything but a regular file; `whyNot` then
    // holds the line that names a file refused for its kind or its size
    // (empty for one that is missing, unreadable or not MP3).
    static std::unique_ptr<Mp3Decoder> open(const char* path, long rate, std::string& whyNot);
    ~Mp3Decoder();
    Mp3Decoder(const Mp3Decoder&) = delete;
    Mp3Decoder& operator=(const Mp3Decoder&) = delete;

    void rewind();
    // Writes up to `frames` interleaved stereo frames to `out`. With `loop`
    // the first sample follows the last within the same call. Returns fewer
    // frames only at the end of a non-looping file or on a decode error.
    size_t fill(int16_t* out, size_t frames, bool loop);
    bool ended() const { return atEnd; }

private:
    Mp3Decoder(mpg123_handle_struct* handle, int fd) : handle(handle), fd(fd) {}
    mpg123_handle_struct* handle;
    int fd;
    uint64_t framesSinceRewind = 0;
    bool atEnd = false;
};
