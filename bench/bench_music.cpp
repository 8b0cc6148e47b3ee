// Plays N seconds of looping music through the audio layer as fast as SDL's
// disk driver lets it (no real-time pacing, output to /dev/null) and compares
// the process CPU time with libmpg123 decoding the same audio on its own.
// The layer's overhead is the ratio; underruns count callbacks in which the
// playing stream had too little audio ready.
#include "audio/audio_inspect.h"
#include "audio/bass.h"

#include <mpg123.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <thread>
#include <vector>

namespace {

constexpr long kRate = 44100;

double cpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return ts.tv_sec + ts.tv_nsec * 1e-9;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The same decoder settings as the layer, looping until `frames` are out.
double decodeAlone(const char* path, uint64_t frames) {
    mpg123_handle* h = mpg123_new(nullptr, nullptr);
    mpg123_param(h, MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_FORCE_STEREO, 0);
    mpg123_param(h, MPG123_FORCE_RATE, kRate, 0);
    mpg123_format_none(h);
    mpg123_format(h, kRate, MPG123_STEREO, MPG123_ENC_SIGNED_16);
    if (mpg123_open(h, path) != MPG123_OK) {
        mpg123_delete(h);
        return -1.0;
    }
    std::vector<int16_t> buffer(1024 * 2);  // one device buffer
    double start = cpuSeconds();
    uint64_t done = 0;
    while (done < frames) {
        size_t bytes = 0;
        int r = mpg123_read(h, reinterpret_cast<unsigned char*>(buffer.data()), buffer.size() * 2, &bytes);
        done += bytes / 4;
        if (r == MPG123_DONE)
            mpg123_seek(h, 0, SEEK_SET);
        else if (r != MPG123_OK && r != MPG123_NEW_FORMAT)
            break;
    }
    double cpu = cpuSeconds() - start;
    mpg123_delete(h);
    return done >= frames ? cpu : -1.0;
}

struct LayerRun {
    double cpu = -1.0;
    double wall = 0.0;
    uint64_t underruns = 0;
};

LayerRun playThroughLayer(const char* path, uint64_t frames) {
    LayerRun run;
    if (!BASS_Init(-1, kRate, 0, nullptr, nullptr)) return run;
    HSTREAM h = BASS_StreamCreateFile(FALSE, path, 0, 0, BASS_SAMPLE_LOOP);
    if (h == 0) {
        BASS_Free();
        return run;
    }
    auto wallStart = std::chrono::steady_clock::now();
    double start = cpuSeconds();
    BASS_ChannelPlay(h, TRUE);
    QsAudioStats stats;
    while ((stats = qs_audio_stats()).streamFrames < frames)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    // The loop overshoots by up to a poll: scale to exactly `frames`.
    const double share = static_cast<double>(frames) / static_cast<double>(stats.streamFrames);
    run.cpu = (cpuSeconds() - start) * share;
    run.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count() * share;
    run.underruns = stats.underruns;
    BASS_Free();
    return run;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s MUSIC.mp3 [seconds=30] [runs=5]\n", argv[0]);
        return 2;
    }
    const char* path = argv[1];
    const double seconds = argc > 2 ? std::atof(argv[2]) : 30.0;
    const int runs = argc > 3 ? std::max(1, std::atoi(argv[3])) : 5;
    const uint64_t frames = static_cast<uint64_t>(seconds * kRate);

    // The disk driver with no delay fills buffers as fast as the callback can.
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
    setenv("SDL_DISKAUDIODELAY", "0", 1);

    std::vector<double> alone, layer, wall;
    uint64_t underruns = 0;
    for (int i = 0; i < runs; ++i) {
        double a = decodeAlone(path, frames);
        LayerRun l = playThroughLayer(path, frames);
        if (a < 0 || l.cpu < 0) {
            std::fprintf(stderr, "bench_music: cannot play %s\n", path);
            return 1;
        }
        alone.push_back(a);
        layer.push_back(l.cpu);
        wall.push_back(l.wall);
        underruns += l.underruns;
    }
    const double ratio = median(layer) / median(alone);
    std::printf("bench_music: %s, %.1f s of audio, median of %d runs\n", path, seconds, runs);
    std::printf("  libmpg123 alone:    %8.2f ms CPU\n", median(alone) * 1e3);
    std::printf("  through the layer:  %8.2f ms CPU (%.0fx real time)\n", median(layer) * 1e3,
                seconds / median(wall));
    std::printf("  ratio layer/alone:  %8.2f   (goal <= 1.5: %s)\n", ratio, ratio <= 1.5 ? "met" : "MISSED");
    std::printf("  underruns:          %8llu   (goal 0: %s)\n", static_cast<unsigned long long>(underruns),
                underruns == 0 ? "met" : "MISSED");
    return 0;
}
