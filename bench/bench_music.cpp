// bench_music MUSIC.mp3 [seconds=20] [alone-runs=7]
//
// The audio layer's CPU while looping music plays in real time through SDL's
// disk driver (paced like a sound card, output to a scratch file), against
// libmpg123 decoding the same audio alone in one go. Every buffer the device
// asks for wakes the audio thread, and that wake-up costs on top of the
// decoding itself; the ratio shows it.
//
// Printed, one figure a line ("name: value"):
//   alone_ms        libmpg123 alone, median of the alone runs
//   alone_aa        largest deviation of one alone run from that median (A/A)
//   layer_ms        the audio thread(s) while the music played in real time,
//                   from the first buffer on (opening is start-up)
//   ratio           layer_ms / alone_ms
//   underruns       callbacks in which the playing stream came up short
//   wakeups_per_s   device callbacks a second
//   buffer_frames   frames the device asks for at each wake-up
//   sdl_wakeups_ms  SDL's device thread alone for as long, with a callback
//                   that only writes silence: the floor under layer_ms
//   mute_latency_ms from BASS_SetConfig(volume 0) to the first silent frame
//                   leaving for the device (the disk driver writes a buffer
//                   when it starts playing it)
#include "audio/audio_inspect.h"
#include "audio/bass.h"

#include <SDL.h>
#include <mpg123.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr long kRate = 44100;
constexpr size_t kFrameBytes = 4;
using Clock = std::chrono::steady_clock;

double cpuSeconds(clockid_t clock) {
    timespec ts{};
    clock_gettime(clock, &ts);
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
    std::vector<int16_t> buffer(4096 * 2);
    const double start = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
    uint64_t done = 0;
    while (done < frames) {
        size_t bytes = 0;
        const int r = mpg123_read(h, reinterpret_cast<unsigned char*>(buffer.data()), buffer.size() * 2, &bytes);
        done += bytes / kFrameBytes;
        if (r == MPG123_DONE)
            mpg123_seek(h, 0, SEEK_SET);
        else if (r != MPG123_OK && r != MPG123_NEW_FORMAT)
            break;
    }
    const double cpu = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - start;
    mpg123_delete(h);
    return done >= frames ? cpu : -1.0;
}

HSTREAM startMusic(const char* path) {
    if (!BASS_Init(-1, kRate, 0, nullptr, nullptr)) return 0;
    const HSTREAM h = BASS_StreamCreateFile(FALSE, path, 0, 0, BASS_SAMPLE_LOOP);
    if (h == 0 || !BASS_ChannelPlay(h, TRUE)) {
        BASS_Free();
        return 0;
    }
    return h;
}

void waitForFrames(uint64_t frames) {
    while (audioStats().streamFrames < frames) std::this_thread::sleep_for(std::chrono::milliseconds(20));
}

struct RealTimeRun {
    double cpu = -1.0;  // seconds of every thread but this one
    uint64_t frames = 0;
    uint64_t callbacks = 0;
    uint64_t underruns = 0;
    double seconds = 0.0;
};

double othersCpuSeconds() { return cpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - cpuSeconds(CLOCK_THREAD_CPUTIME_ID); }

// Measured from the first buffer on: opening the device and the file are
// start-up, not playing. This thread only sleeps and polls; its own CPU is
// taken off the process's.
RealTimeRun playInRealTime(const char* path, uint64_t frames) {
    RealTimeRun run;
    if (startMusic(path) == 0) return run;
    waitForFrames(1);
    const AudioStats first = audioStats();
    const double cpu0 = othersCpuSeconds();
    const auto wall0 = Clock::now();
    waitForFrames(first.streamFrames + frames);
    const AudioStats last = audioStats();
    run.cpu = othersCpuSeconds() - cpu0;
    run.seconds = std::chrono::duration<double>(Clock::now() - wall0).count();
    BASS_Free();
    run.frames = last.streamFrames - first.streamFrames;
    run.callbacks = last.callbacks - first.callbacks;
    run.underruns = last.underruns;
    return run;
}

void SDLCALL silence(void*, Uint8* stream, int len) { std::memset(stream, 0, static_cast<size_t>(len)); }

// SDL's own share: the same device and buffer size with a callback that
// only writes silence, for the same time. What the layer costs beyond this
// and the decoding is its own.
double sdlWakeUpsSeconds(int bufferFrames, double seconds) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return -1.0;
    SDL_AudioSpec want{};
    want.freq = kRate;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = static_cast<Uint16>(bufferFrames);
    want.callback = silence;
    SDL_AudioSpec have{};
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    double cpu = -1.0;
    if (device != 0) {
        SDL_PauseAudioDevice(device, 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));  // past the thread's start
        const double cpu0 = othersCpuSeconds();
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
        cpu = othersCpuSeconds() - cpu0;
        SDL_CloseAudioDevice(device);
    }
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return cpu;
}

// Watches the disk driver's file grow, noting when each size was first seen.
class WriteLog {
public:
    explicit WriteLog(std::string path) : path_(std::move(path)), thread_([this] { watch(); }) {}
    ~WriteLog() {
        stop_ = true;
        thread_.join();
    }
    struct Write {
        Clock::time_point when = Clock::time_point::max();
        long start = 0;  // offset of its first byte
    };
    // The write that handed the byte at `offset` to the device.
    Write writeOf(long offset) {
        std::lock_guard<std::mutex> lock(mutex_);
        long start = 0;
        for (const auto& seen : sizes_) {
            if (seen.first > offset) return {seen.second, start};
            start = seen.first;
        }
        return {};
    }

private:
    void watch() {
        long last = -1;
        while (!stop_) {
            struct stat st {};
            if (stat(path_.c_str(), &st) == 0 && st.st_size != last) {
                last = st.st_size;
                std::lock_guard<std::mutex> lock(mutex_);
                sizes_.emplace_back(last, Clock::now());
            }
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
    }
    std::string path_;
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    std::vector<std::pair<long, Clock::time_point>> sizes_;
    std::thread thread_;
};

// Plays a while, mutes, and finds the first silent frame after the mute in
// what the device was given. Milliseconds, or -1 if none was found.
double muteLatencyMs(const char* path, const std::string& out) {
    double latency = -1.0;
    {
        WriteLog writes(out);
        if (startMusic(path) == 0) return -1.0;
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        const auto muted = Clock::now();
        BASS_SetConfig(BASS_CONFIG_GVOL_STREAM, 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(800));
        BASS_Free();
        std::ifstream file(out, std::ios::binary);
        const std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        const auto* samples = reinterpret_cast<const int16_t*>(bytes.data());
        const long frames = static_cast<long>(bytes.size() / kFrameBytes);
        // The music itself is never silent for 10 ms running: the first such
        // stretch written after the mute is the mute.
        long quiet = 0;
        for (long f = 0; f < frames; ++f) {
            quiet = (samples[2 * f] == 0 && samples[2 * f + 1] == 0) ? quiet + 1 : 0;
            if (quiet < kRate / 100) continue;
            const long first = f - quiet + 1;
            const WriteLog::Write write = writes.writeOf(first * static_cast<long>(kFrameBytes));
            if (write.when < muted) {
                quiet = 0;
                continue;
            }
            // A frame plays once those before it in its buffer have.
            latency = std::chrono::duration<double, std::milli>(write.when - muted).count() +
                      1000.0 * static_cast<double>(first - write.start / static_cast<long>(kFrameBytes)) / kRate;
            break;
        }
    }
    std::remove(out.c_str());
    return latency;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s MUSIC.mp3 [seconds=20] [alone-runs=7]\n", argv[0]);
        return 2;
    }
    const char* path = argv[1];
    const double seconds = argc > 2 ? std::atof(argv[2]) : 20.0;
    const int aloneRuns = argc > 3 ? std::max(2, std::atoi(argv[3])) : 7;
    const uint64_t frames = static_cast<uint64_t>(seconds * kRate);

    // Real-time pacing, as a sound card would ask; the output is thrown away.
    const std::string out = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/qs_bench_music_" +
                            std::to_string(getpid()) + ".raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
    unsetenv("SDL_DISKAUDIODELAY");

    const RealTimeRun layer = playInRealTime(path, frames);
    std::vector<double> alone;
    for (int i = 0; i < aloneRuns; ++i) alone.push_back(decodeAlone(path, layer.frames));
    if (layer.cpu < 0 || *std::min_element(alone.begin(), alone.end()) < 0) {
        std::fprintf(stderr, "bench_music: cannot play %s\n", path);
        return 1;
    }
    const double aloneMedian = median(alone);
    double aloneSpread = 0.0;
    for (double a : alone) aloneSpread = std::max(aloneSpread, std::fabs(a / aloneMedian - 1.0));

    const int bufferFrames = static_cast<int>(layer.frames / std::max<uint64_t>(1, layer.callbacks));
    const double floor = sdlWakeUpsSeconds(bufferFrames, layer.seconds);

    setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);
    const double latency = muteLatencyMs(path, out);

    std::printf("music: %s, %.1f s played in real time (%.1f s of audio)\n", path, layer.seconds,
                static_cast<double>(layer.frames) / kRate);
    std::printf("alone_ms: %.2f\n", aloneMedian * 1e3);
    std::printf("alone_aa: %.4f\n", aloneSpread);
    std::printf("layer_ms: %.2f\n", layer.cpu * 1e3);
    std::printf("ratio: %.3f\n", layer.cpu / aloneMedian);
    std::printf("underruns: %llu\n", static_cast<unsigned long long>(layer.underruns));
    std::printf("wakeups_per_s: %.2f\n", static_cast<double>(layer.callbacks) / layer.seconds);
    std::printf("mute_latency_ms: %.1f\n", latency);
    std::printf("buffer_frames: %d\n", bufferFrames);
    std::printf("sdl_wakeups_ms: %.2f\n", floor * 1e3);
    return 0;
}
