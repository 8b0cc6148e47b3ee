/*
 * Helpers for the audio tests that decode a reference MP3 with libmpg123, steer SDL's audio driver
 * through environment variables, and read back and compare raw recordings. `recordTo`,
 * `useDummyDevice` and `useNoDevice` only set the environment, so they must run before the device
 * is opened. The comparison helpers index the reference modulo its frame count, so a recording of
 * looping music can be checked past the reference's end.
 */
#include "audio_test_support.h"

#include <mpg123.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace fs = std::filesystem;

namespace qs_test {

std::string fixture(const std::string& name) { return std::string(QS_AUDIO_FIXTURES) + "/" + name; }

Pcm decodeReference(const std::string& path) {
    mpg123_init();
    mpg123_handle* h = mpg123_new(nullptr, nullptr);
    if (!h)
        throw std::runtime_error("mpg123_new failed");
    mpg123_param(h, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
    // Clears every output format, so the next call makes kRate signed 16-bit stereo the only one
    // produced, matching what the disk driver writes.
    mpg123_format_none(h);
    mpg123_format(h, kRate, MPG123_STEREO, MPG123_ENC_SIGNED_16);
    Pcm pcm;
    if (mpg123_open(h, path.c_str()) != MPG123_OK) {
        mpg123_delete(h);
        throw std::runtime_error("cannot open " + path);
    }
    int16_t buffer[4096];
    int r;
    do {
        size_t bytes = 0;
        r = mpg123_read(h, reinterpret_cast<unsigned char*>(buffer), sizeof buffer, &bytes);
        pcm.samples.insert(pcm.samples.end(), buffer, buffer + bytes / sizeof(int16_t));
    } while (r == MPG123_OK || r == MPG123_NEW_FORMAT);
    mpg123_delete(h);
    if (r != MPG123_DONE || pcm.samples.empty())
        throw std::runtime_error("cannot decode " + path);
    return pcm;
}

void recordTo(const std::string& file) {
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    unsetenv("SDL_DISKAUDIODELAY");  // real-time pace, so sleeps map to output time
}

void useDummyDevice() { setenv("SDL_AUDIODRIVER", "dummy", 1); }

void useNoDevice() { setenv("SDL_AUDIODRIVER", "nonexistent", 1); }

Pcm readRecording(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Pcm pcm;
    // Four bytes per frame; a trailing partial frame is dropped. For example, 10 bytes give 2
    // frames, 4 samples and 8 copied bytes.
    pcm.samples.resize(bytes.size() / 4 * 2);
    std::copy(bytes.begin(), bytes.begin() + pcm.samples.size() * 2, reinterpret_cast<char*>(pcm.samples.data()));
    return pcm;
}

bool sameFrame(const Pcm& rec, size_t recFrame, const Pcm& ref, size_t refFrame, int tolerance) {
    return std::abs(rec.left(recFrame) - ref.left(refFrame)) <= tolerance &&
           std::abs(rec.right(recFrame) - ref.right(refFrame)) <= tolerance;
}

bool silentFrame(const Pcm& rec, size_t frame) { return rec.left(frame) == 0 && rec.right(frame) == 0; }

long findAlignment(const Pcm& rec, size_t from, size_t to, const Pcm& ref, size_t refStart, size_t count) {
    const size_t n = ref.frames();
    // Also stops once fewer than `count` recorded frames remain after `start`.
    for (size_t start = from; start < to && start + count <= rec.frames(); ++start) {
        size_t k = 0;
        while (k < count && sameFrame(rec, start + k, ref, (refStart + k) % n))
            ++k;
        if (k == count)
            return static_cast<long>(start);
    }
    return -1;
}

size_t countMismatches(const Pcm& rec, size_t begin, size_t end, const Pcm& ref, size_t refStart) {
    size_t bad = 0;
    for (size_t f = begin; f < end; ++f)
        if (!sameFrame(rec, f, ref, (refStart + f - begin) % ref.frames()))
            ++bad;
    return bad;
}

std::vector<SoundRun> soundRuns(const Pcm& rec, size_t minGap) {
    std::vector<SoundRun> runs;
    size_t silentSince = 0;
    bool inRun = false;
    for (size_t f = 0; f < rec.frames(); ++f) {
        if (silentFrame(rec, f))
            continue;
        // `silentSince` is one past the last sounding frame, so the difference counts the silent
        // frames between. With sound at 10 and `minGap` 1024, a sound at 1035 (gap 1024) extends
        // the run, while one at 1036 starts a new run.
        if (inRun && f - silentSince <= minGap) {
            runs.back().end = f + 1;
        } else {
            runs.push_back({f, f + 1});
            inRun = true;
        }
        silentSince = f + 1;
    }
    return runs;
}

}  // namespace qs_test
