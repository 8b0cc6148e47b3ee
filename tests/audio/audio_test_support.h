// Shared helpers of the audio tests: fixture paths, a scratch working
// directory, recording through SDL's disk driver and a plain reference decode.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "scratch_dir.h"

namespace qs_test {

constexpr long kRate = 44100;

// Interleaved 16-bit stereo.
struct Pcm {
    std::vector<int16_t> samples;
    size_t frames() const { return samples.size() / 2; }
    int16_t left(size_t f) const { return samples[2 * f]; }
    int16_t right(size_t f) const { return samples[2 * f + 1]; }
};

std::string fixture(const std::string& name);

// The whole file decoded by libmpg123 alone, as 44.1 kHz 16-bit stereo.
Pcm decodeReference(const std::string& path);

// Points SDL at its disk driver so the next device writes its exact output,
// at real-time pace, to `file`.
void recordTo(const std::string& file);
// Points SDL at a device that plays nowhere.
void useDummyDevice();
// Names an audio driver that does not exist, so opening a device fails.
void useNoDevice();

Pcm readRecording(const std::string& file);

// Whether the recorded frame matches the reference frame within `tolerance`.
bool sameFrame(const Pcm& rec, size_t recFrame, const Pcm& ref, size_t refFrame, int tolerance = 2);
bool silentFrame(const Pcm& rec, size_t frame);

// First recorded frame in [from, to) at which `count` frames match the
// reference from `refStart` on (wrapping as a loop would). -1 if none.
long findAlignment(const Pcm& rec, size_t from, size_t to, const Pcm& ref, size_t refStart, size_t count = 2048);

// Frames in [begin, end) that differ from ref[(refStart + i - begin) mod N].
size_t countMismatches(const Pcm& rec, size_t begin, size_t end, const Pcm& ref, size_t refStart);

struct SoundRun {
    size_t begin, end;
};
// Stretches of sound separated by more than `minGap` silent frames.
std::vector<SoundRun> soundRuns(const Pcm& rec, size_t minGap = 1024);

}  // namespace qs_test
