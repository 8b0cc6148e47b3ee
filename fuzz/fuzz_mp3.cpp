// The music file is read from the game folder, where anything may end up in
// its place. Mp3Decoder opens files by path, so each input is written to a
// scratch file first and then opened, decoded in device-sized pieces, looped
// and rewound, as the audio thread would.
#include "audio/mp3_decoder.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// One scratch file per process; libFuzzer's -jobs/-workers run separate
// processes, so they never share it.
const std::string& scratchPath() {
    static const std::string path = [] {
        const char* dir = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
        return std::string(dir) + "/qs_fuzz_mp3_" + std::to_string(getpid()) + ".mp3";
    }();
    return path;
}

void removeScratch() { std::remove(scratchPath().c_str()); }

bool writeScratch(const uint8_t* data, size_t size) {
    FILE* f = std::fopen(scratchPath().c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(data, 1, size, f) == size;
    return std::fclose(f) == 0 && ok;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::atexit(removeScratch);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!writeScratch(data, size)) std::abort();
    // The device rate decides whether mpg123 resamples; take it from the
    // input's length so both paths are walked without changing the bytes.
    static const long rates[] = {44100, 48000, 22050, 8000};
    const long rate = rates[size % 4];
    std::string whyNot;
    std::unique_ptr<Mp3Decoder> decoder = Mp3Decoder::open(scratchPath().c_str(), rate, whyNot);
    // The scratch file is a regular file well within the size limit, so a
    // refusal is only ever "not MP3", which plays silence without a line.
    if (!decoder && !whyNot.empty()) std::abort();
    if (!decoder) return 0;

    // Guard words around the buffer catch a fill that writes past its frames.
    constexpr size_t kFrames = 1024;
    constexpr int16_t kGuard = 0x5A5A;
    std::vector<int16_t> buffer(2 * kFrames + 8, kGuard);
    int16_t* out = buffer.data() + 4;
    for (int pass = 0; pass < 6; ++pass) {
        const bool loop = pass < 4;
        const size_t frames = pass % 2 ? kFrames : kFrames / 3;
        const size_t got = decoder->fill(out, frames, loop);
        if (got > frames) std::abort();
        if (pass == 3) decoder->rewind();
    }
    for (int i = 0; i < 4; ++i)
        if (buffer[i] != kGuard || buffer[buffer.size() - 1 - i] != kGuard) std::abort();
    return 0;
}
