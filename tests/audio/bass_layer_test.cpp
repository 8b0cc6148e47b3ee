// The audio layer on its own: resampling, stop/resume, rejected files and
// the calls' answers when something is wrong.
#include "audio/audio_inspect.h"
#include "audio_test_support.h"
#include "audio/bass.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <mutex>
#include <set>
#include <thread>

using namespace qs_test;

namespace {

void sleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

BOOL initDefault() { return BASS_Init(-1, 44100, 0, nullptr, nullptr); }

HSTREAM openFile(const std::string& path, DWORD flags = 0) {
    return BASS_StreamCreateFile(FALSE, path.c_str(), 0, 0, flags);
}

// Plays a stream once through the disk driver and returns what was heard.
Pcm recordOnce(const std::string& path, int ms) {
    ScratchDir dir;
    std::string out = dir.path() + "/out.raw";
    recordTo(out);
    EXPECT_EQ(initDefault(), TRUE);
    HSTREAM h = openFile(path);
    EXPECT_NE(h, 0u);
    EXPECT_EQ(BASS_ChannelPlay(h, TRUE), TRUE);
    sleepMs(ms);
    BASS_Free();
    return readRecording(out);
}

struct ToneCase {
    const char* name;
    const char* file;  // 0.5 s of a 1000 Hz sine, at a rate other than the device's
};

void PrintTo(const ToneCase& c, std::ostream* os) { *os << c.file; }

class ResampledFile : public testing::TestWithParam<ToneCase> {};

TEST_P(ResampledFile, PlaysAtTheRightPitchAndDuration) {
    Pcm out = recordOnce(fixture(GetParam().file), 900);
    long first = -1, last = -1;
    for (size_t f = 0; f < out.frames(); ++f) {
        if (std::abs(out.left(f)) > 1000) {
            if (first < 0)
                first = static_cast<long>(f);
            last = static_cast<long>(f);
        }
    }
    ASSERT_GE(first, 0) << "nothing was heard";
    EXPECT_NEAR(last - first + 1, 22050, 220) << "0.5 s at 44.1 kHz";

    // Count zero crossings away from the edges.
    const long begin = first + 2205, end = last - 2205;
    int crossings = 0;
    for (long f = begin + 1; f < end; ++f)
        if ((out.left(f - 1) < 0) != (out.left(f) < 0))
            ++crossings;
    double hz = crossings / 2.0 * kRate / static_cast<double>(end - begin);
    EXPECT_NEAR(hz, 1000.0, 5.0);

    size_t unequal = 0;
    for (long f = first; f <= last; ++f)
        if (std::abs(out.left(f) - out.right(f)) > 8)
            ++unequal;
    EXPECT_EQ(unequal, 0u) << "the same tone on both sides";
}

INSTANTIATE_TEST_SUITE_P(Rates, ResampledFile,
                         testing::Values(ToneCase{"Mono48k", "tone48_mono.mp3"},
                                         ToneCase{"Stereo22k", "tone22_stereo.mp3"}),
                         [](const testing::TestParamInfo<ToneCase>& info) { return std::string(info.param.name); });

// A device that records exactly what it plays, and the looping test music.
class RecordedPlay : public testing::Test {
protected:
    void SetUp() override {
        recordTo(file);
        ASSERT_EQ(initDefault(), TRUE);
    }
    // Closes the device and returns the stretches of sound it played.
    std::vector<SoundRun> heard() {
        BASS_Free();
        out = readRecording(file);
        return soundRuns(out);
    }

    const std::string music = fixture("loop44_stereo.mp3");  // 0.6 s
    const Pcm ref = decodeReference(music);
    ScratchDir dir;
    const std::string file = dir.path() + "/out.raw";
    Pcm out;
};

TEST_F(RecordedPlay, StopSilencesThenPlayResumesOrRestarts) {
    HSTREAM h = openFile(music, BASS_SAMPLE_LOOP);
    ASSERT_NE(h, 0u);
    BASS_ChannelPlay(h, TRUE);
    sleepMs(250);
    EXPECT_EQ(BASS_ChannelStop(h), TRUE);
    sleepMs(250);
    BASS_ChannelPlay(h, FALSE);
    sleepMs(250);
    BASS_ChannelStop(h);
    sleepMs(250);
    BASS_ChannelPlay(h, TRUE);
    sleepMs(250);

    std::vector<SoundRun> runs = heard();
    ASSERT_EQ(runs.size(), 3u);
    size_t firstLength = runs[0].end - runs[0].begin;
    EXPECT_EQ(countMismatches(out, runs[0].begin, runs[0].end, ref, 0), 0u) << "starts at the first sample";
    EXPECT_EQ(countMismatches(out, runs[1].begin, runs[1].end, ref, firstLength), 0u) << "resumes where it stopped";
    EXPECT_EQ(countMismatches(out, runs[2].begin, runs[2].end, ref, 0), 0u) << "restart goes back to the start";
}

// The layer decodes ahead of what it plays: a one-shot stream has ended
// only once the last decoded frame is out, and then plays again from the top.
TEST_F(RecordedPlay, AOneShotStreamThatRanOutStartsOverOnPlay) {
    HSTREAM h = openFile(music);
    ASSERT_NE(h, 0u);
    BASS_ChannelPlay(h, TRUE);
    sleepMs(1200);
    BASS_ChannelPlay(h, FALSE);
    sleepMs(1200);

    std::vector<SoundRun> runs = heard();
    ASSERT_EQ(runs.size(), 2u);
    for (const SoundRun& run : runs) {
        EXPECT_EQ(countMismatches(out, run.begin, run.end, ref, 0), 0u) << "plays from the first sample";
        EXPECT_NEAR(static_cast<double>(run.end - run.begin), static_cast<double>(ref.frames()), 1024.0)
            << "the whole file, once";
    }
}

// A device lost mid-game, as when the sound server is restarted. SDL's disk
// driver drops its device when a write fails, so recording through a link to
// /dev/full loses it at the first buffer; pointing the link at a file then
// lets the layer's next attempt to reopen it succeed.
class LostDevice : public testing::Test {
protected:
    void SetUp() override {
        pointLinkAt(firstDevice);
        recordTo(link);
        ASSERT_EQ(initDefault(), TRUE);
        stream = openFile(music, BASS_SAMPLE_LOOP);
        ASSERT_NE(stream, 0u);
    }
    void TearDown() override { BASS_Free(); }

    // Swaps the link in one step, so an open never finds it missing.
    void pointLinkAt(const std::string& target) {
        const std::string next = link + ".next";
        std::filesystem::remove(next);
        std::filesystem::create_symlink(target, next);
        std::filesystem::rename(next, link);
    }

    static bool waitFor(const std::function<bool()>& done, int seconds) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end)
                return false;
            sleepMs(20);
        }
        return true;
    }

    static bool waitForLoss(int seconds) {
        return waitFor([] { return audioStats().deviceLosses >= 1; }, seconds);
    }

    // Waits until the device behind the link has played `seconds` of output.
    bool waitForRecording(double seconds) {
        const auto wanted = static_cast<std::uintmax_t>(seconds * kRate) * 4;
        return waitFor(
            [&] {
                std::error_code ec;
                return std::filesystem::file_size(file, ec) >= wanted && !ec;
            },
            30);
    }

    // Waits for the loss, then gives the layer a working device and waits
    // until it has played `seconds` of output there.
    bool loseThenRecord(double seconds) {
        if (!waitForLoss(10))
            return false;
        pointLinkAt(file);
        return waitForRecording(seconds);
    }

    const std::string music = fixture("loop44_stereo.mp3");  // 0.6 s
    const Pcm ref = decodeReference(music);
    ScratchDir dir;
    const std::string link = dir.path() + "/device";
    const std::string file = dir.path() + "/out.raw";
    HSTREAM stream = 0;
    std::string firstDevice = "/dev/full";
};

// The new device plays the loop from wherever in it the music was, and every
// frame after that follows on, at full volume. Its first buffer may be
// silence: SDL plays silence on a fresh device until it is unpaused.
void expectTheLoopGoesOn(const Pcm& out, const Pcm& ref) {
    constexpr size_t kOneBuffer = 6144;
    size_t begin = 0;
    while (begin < out.frames() && silentFrame(out, begin))
        ++begin;
    ASSERT_LE(begin, kOneBuffer) << "silence before the music";
    long refStart = -1;
    for (size_t r = 0; r < ref.frames() && refStart < 0; ++r)
        if (findAlignment(out, begin, begin + 1, ref, r) == static_cast<long>(begin))
            refStart = static_cast<long>(r);
    ASSERT_GE(refStart, 0) << "the first sounds are not the music";
    EXPECT_EQ(countMismatches(out, begin, out.frames(), ref, static_cast<size_t>(refStart)), 0u);
}

TEST_F(LostDevice, TheLoopGoesOnSeamlesslyOnTheReopenedDevice) {
    BASS_ChannelPlay(stream, TRUE);
    ASSERT_TRUE(loseThenRecord(1.5)) << "no music reached a new device";
    BASS_Free();
    expectTheLoopGoesOn(readRecording(file), ref);
}

// A device that stops calling back but never says it stopped, as SDL's
// PipeWire backend does when the server goes: the disk driver writing into
// a pipe that nobody reads blocks once the pipe is full.
class StalledDevice : public LostDevice {
protected:
    StalledDevice() {
        firstDevice = dir.path() + "/pipe";
        mkfifo(firstDevice.c_str(), 0600);
        // A reader must exist for SDL's open to return; this one reads
        // nothing until drain().
        pipeReader = open(firstDevice.c_str(), O_RDONLY | O_NONBLOCK);
    }
    ~StalledDevice() override {
        if (drainer.joinable())
            drainer.join();
        if (pipeReader >= 0)
            close(pipeReader);
    }
    void TearDown() override {
        drain();  // else closing the device would wait on the full pipe forever
        LostDevice::TearDown();
    }
    // Reads the pipe until its writer closes it, so the blocked write returns.
    void drain() {
        if (drainer.joinable() || pipeReader < 0)
            return;
        fcntl(pipeReader, F_SETFL, fcntl(pipeReader, F_GETFL) & ~O_NONBLOCK);
        drainer = std::thread([fd = pipeReader] {
            char buffer[65536];
            while (read(fd, buffer, sizeof buffer) > 0) {
            }
        });
    }
    int pipeReader = -1;
    std::thread drainer;
};

TEST_F(StalledDevice, CountsAsLostAndTheLoopGoesOnOnTheReopenedDevice) {
    ASSERT_GE(pipeReader, 0);
    BASS_ChannelPlay(stream, TRUE);
    ASSERT_TRUE(waitForLoss(15)) << "the stall went unnoticed";
    pointLinkAt(file);  // before the drain lets the close, then the reopen, go on
    drain();
    ASSERT_TRUE(waitForRecording(1.0)) << "no music reached a new device";
    BASS_Free();
    expectTheLoopGoesOn(readRecording(file), ref);
}

// A sound server frozen mid-game: closing its device blocks until the
// server runs again, here until the pipe is read. The game's close gives up
// after a second; the device closes by itself once the output moves again,
// and only then can a device open anew.
TEST_F(StalledDevice, FreeGivesUpOnACloseThatBlocks) {
    ASSERT_GE(pipeReader, 0);
    BASS_ChannelPlay(stream, TRUE);
    ASSERT_TRUE(waitForLoss(15)) << "the stall went unnoticed";
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(BASS_Free(), TRUE);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1500));
    EXPECT_EQ(BASS_ChannelPlay(stream, TRUE), FALSE) << "the streams went with it";

    useDummyDevice();
    EXPECT_EQ(initDefault(), FALSE) << "opened while SDL still closes the last device";
    drain();
    EXPECT_TRUE(waitFor([] { return initDefault() == TRUE; }, 10)) << "the blocked close never finished";
}

TEST_F(LostDevice, AMuteSetBeforeTheLossStaysOnTheReopenedDevice) {
    BASS_SetConfig(BASS_CONFIG_GVOL_STREAM, 0);
    BASS_ChannelPlay(stream, TRUE);
    ASSERT_TRUE(loseThenRecord(1.0)) << "the device was not reopened";
    const size_t mutedFrames = readRecording(file).frames();
    BASS_SetConfig(BASS_CONFIG_GVOL_STREAM, 10000);
    ASSERT_TRUE(waitFor([&] { return !soundRuns(readRecording(file)).empty(); }, 10))
        << "the music did not come back once unmuted";
    BASS_Free();

    const std::vector<SoundRun> runs = soundRuns(readRecording(file));
    ASSERT_FALSE(runs.empty());
    EXPECT_GE(runs.front().begin, mutedFrames) << "sound while muted";
}

// The game closing while the layer waits to try the device again.
TEST_F(LostDevice, FreeDoesNotWaitForTheNextAttempt) {
    BASS_ChannelPlay(stream, TRUE);
    ASSERT_TRUE(waitForLoss(10));
    pointLinkAt(dir.path() + "/no_such_dir/out.raw");
    ASSERT_TRUE(waitFor([] { return audioStats().failedReopens >= 1; }, 10));

    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(BASS_Free(), TRUE);
    const auto tookMs =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(tookMs, 1000) << "the next attempt is 2 s away";
    EXPECT_EQ(BASS_ChannelPlay(stream, TRUE), FALSE) << "the streams went with it";
}

TEST(BassLayer, RejectsFilesThatAreNotMp3Audio) {
    useDummyDevice();
    ASSERT_EQ(initDefault(), TRUE);
    ScratchDir dir;
    for (const char* name : {"not_mp3.txt", "empty.bin", "random7.bin", "random8.bin", "random9.bin",
                             "loop44_stereo.wav", "no_such_file.mp3"})
        EXPECT_EQ(openFile(fixture(name)), 0u) << name;
    EXPECT_EQ(openFile(dir.path()), 0u) << "a directory";
    const std::string fifo = dir.path() + "/fifo.mp3";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(openFile(fifo), 0u) << "a FIFO with no writer, returned at once";
    EXPECT_EQ(BASS_StreamCreateFile(FALSE, nullptr, 0, 0, 0), 0u);
    EXPECT_EQ(audioStreamCount(), 0);
    EXPECT_NE(openFile(fixture("loop44_stereo.mp3")), 0u);
    EXPECT_EQ(audioStreamCount(), 1);
    BASS_Free();
}

TEST(BassLayer, RefusesBadHandlesOptionsAndASecondInit) {
    useDummyDevice();
    ASSERT_EQ(initDefault(), TRUE);
    EXPECT_EQ(initDefault(), FALSE) << "already open";
    HSTREAM h = openFile(fixture("loop44_stereo.mp3"), BASS_SAMPLE_LOOP);
    ASSERT_NE(h, 0u) << "the device still works after the refused init";
    EXPECT_EQ(BASS_ChannelPlay(h, TRUE), TRUE);
    EXPECT_EQ(BASS_StreamCreateFile(TRUE, fixture("loop44_stereo.mp3").c_str(), 0, 0, 0), 0u)
        << "memory streams are not supported";

    for (DWORD bad : {0u, h + 1, 0xFFFFFFFFu}) {
        EXPECT_EQ(BASS_ChannelPlay(bad, TRUE), FALSE) << bad;
        EXPECT_EQ(BASS_ChannelStop(bad), FALSE) << bad;
    }
    EXPECT_EQ(BASS_SetConfig(0, 1), FALSE);
    EXPECT_EQ(BASS_SetConfig(6, 1), FALSE);
    EXPECT_EQ(BASS_SetConfig(BASS_CONFIG_GVOL_STREAM, 20000), TRUE);
    EXPECT_EQ(audioStreamVolume(), 10000u) << "clamped";
    EXPECT_EQ(BASS_SetConfig(BASS_CONFIG_GVOL_STREAM, 2500), TRUE);
    EXPECT_EQ(audioStreamVolume(), 2500u);

    EXPECT_EQ(BASS_Free(), TRUE);
    EXPECT_EQ(BASS_Free(), FALSE) << "nothing left to free";
    EXPECT_EQ(BASS_ChannelPlay(h, TRUE), FALSE) << "streams go with the device";

    ASSERT_EQ(initDefault(), TRUE) << "can open again after a free";
    EXPECT_EQ(audioStreamVolume(), 10000u) << "a fresh device starts at full volume";
    EXPECT_EQ(audioStreamCount(), 0);
    BASS_Free();
}

// A sound server that does not answer at start-up (frozen): SDL's disk
// driver opening a FIFO that nobody reads waits the same way. The start
// gives up after two seconds and fails; the open it left waiting undoes
// itself once the FIFO is read, and a later start then succeeds.
TEST(BassLayer, InitGivesUpOnADeviceThatDoesNotAnswer) {
    ScratchDir dir;
    const std::string fifo = dir.path() + "/device";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    recordTo(fifo);
    testing::internal::CaptureStdout();
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(initDefault(), FALSE);
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_GE(took, std::chrono::milliseconds(1900)) << "gave up early";
    EXPECT_LT(took, std::chrono::milliseconds(2500));
    EXPECT_EQ(openFile(fixture("loop44_stereo.mp3"), BASS_SAMPLE_LOOP), 0u) << "a stream without a device";

    useDummyDevice();
    EXPECT_EQ(initDefault(), FALSE) << "opened while SDL still waits for the last device";
    std::thread reader([&] {
        const int fd = open(fifo.c_str(), O_RDONLY);
        char buffer[65536];
        while (fd >= 0 && read(fd, buffer, sizeof buffer) > 0) {
        }
        if (fd >= 0)
            close(fd);
    });
    bool opened = false;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!opened && std::chrono::steady_clock::now() < end) {
        opened = initDefault() == TRUE;
        if (!opened)
            sleepMs(20);
    }
    EXPECT_TRUE(opened) << "the open left behind never undid itself";
    EXPECT_EQ(audioStreamVolume(), 10000u);
    BASS_Free();
    reader.join();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "")
        << "a failed start is the player's one line, not the layer's";
}

std::string threadName(const std::string& task) {
    std::ifstream in("/proc/self/task/" + task + "/comm");
    std::string name;
    std::getline(in, name);
    return name;
}

bool blocksStopSignals(const std::string& task) {
    std::ifstream in("/proc/self/task/" + task + "/status");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("SigBlk:", 0) != 0)
            continue;
        const unsigned long long blocked = std::stoull(line.substr(7), nullptr, 16);
        for (int sig : {SIGINT, SIGTERM, SIGHUP})
            if ((blocked & (1ull << (sig - 1))) == 0)
                return false;
        return true;
    }
    return false;
}

std::set<std::string> tasks() {
    std::set<std::string> ids;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task"))
        ids.insert(entry.path().filename().string());
    return ids;
}

// The game's own thread stays the only one with the program's name, and the
// only one a stop signal can reach (its wait in poll() is what they end).
TEST(BassLayer, NamesItsThreadsAndLeavesStopSignalsToTheMainOne) {
    useDummyDevice();
    const std::set<std::string> before = tasks();
    const std::string program = threadName(std::to_string(getpid()));
    ASSERT_EQ(initDefault(), TRUE);
    std::vector<std::string> names;
    for (const std::string& task : tasks()) {
        if (before.count(task))
            continue;
        names.push_back(threadName(task));
        EXPECT_NE(names.back(), program) << "a thread of the audio layer looks like the game's own";
        EXPECT_TRUE(blocksStopSignals(task)) << names.back();
    }
    EXPECT_NE(std::find(names.begin(), names.end(), "audio-device"), names.end());
    BASS_Free();
}

TEST(BassLayer, LeavesCtrlCToTheGame) {
    useDummyDevice();
    ASSERT_EQ(initDefault(), TRUE);
    for (int sig : {SIGINT, SIGTERM}) {
        struct sigaction current {};
        sigaction(sig, nullptr, &current);
        EXPECT_EQ(current.sa_handler, SIG_DFL) << "SDL took over signal " << sig;
    }
    BASS_Free();
}

// Opening the device keeps SDL from autolaunching a session bus, but the
// environment the game (and anything it starts) sees stays as it was.
TEST(BassLayer, LeavesTheSessionBusAddressAsItFoundIt) {
    useDummyDevice();
    for (const char* address : {static_cast<const char*>(nullptr), "unix:path=/nonexistent/qs_bus"}) {
        if (address)
            setenv("DBUS_SESSION_BUS_ADDRESS", address, 1);
        else
            unsetenv("DBUS_SESSION_BUS_ADDRESS");
        ASSERT_EQ(initDefault(), TRUE);
        const char* after = std::getenv("DBUS_SESSION_BUS_ADDRESS");
        if (address)
            EXPECT_STREQ(after, address);
        else
            EXPECT_EQ(after, nullptr) << "left set to " << after;
        BASS_Free();
    }
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
}

// Xlib ends the game through exit() when the display goes, with the device
// still open: that must stay an ordinary exit with the game's status.
TEST(BassLayerDeathTest, AnExitWithTheDeviceOpenKeepsItsStatus) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    useDummyDevice();
    EXPECT_EXIT(std::exit(initDefault() == TRUE ? 7 : 8), testing::ExitedWithCode(7), "");
}

struct NoDeviceCase {
    const char* driver;
    const char* alsaDevice;  // nullptr: leave AUDIODEV alone
};

void PrintTo(const NoDeviceCase& c, std::ostream* os) { *os << c.driver; }

class NoDevice : public testing::TestWithParam<NoDeviceCase> {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", GetParam().driver, 1);
        if (GetParam().alsaDevice)
            setenv("AUDIODEV", GetParam().alsaDevice, 1);
    }
    void TearDown() override { unsetenv("AUDIODEV"); }
};

size_t threadCount() {
    return static_cast<size_t>(std::distance(std::filesystem::directory_iterator("/proc/self/task"),
                                             std::filesystem::directory_iterator()));
}

// The alsa case gets past SDL's init and fails only at opening the device.
TEST_P(NoDevice, InitFailsAndEveryLaterCallIsHarmless) {
    const size_t threadsBefore = threadCount();
    EXPECT_EQ(initDefault(), FALSE);
    // A start that failed leaves nothing behind that goes on trying.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (threadCount() != threadsBefore && std::chrono::steady_clock::now() < end)
        sleepMs(20);
    EXPECT_EQ(threadCount(), threadsBefore) << "something waits for a device that never opened";
    EXPECT_EQ(openFile(fixture("loop44_stereo.mp3"), BASS_SAMPLE_LOOP), 0u);
    EXPECT_EQ(BASS_ChannelPlay(1, TRUE), FALSE);
    EXPECT_EQ(BASS_ChannelPlay(0, FALSE), FALSE);
    EXPECT_EQ(BASS_ChannelStop(1), FALSE);
    EXPECT_EQ(BASS_SetConfig(BASS_CONFIG_GVOL_STREAM, 0), FALSE);
    EXPECT_EQ(BASS_Free(), FALSE);
    EXPECT_EQ(audioStreamCount(), 0);

    // The failed attempt left SDL's audio closed, so a working device opens.
    unsetenv("AUDIODEV");
    useDummyDevice();
    EXPECT_EQ(initDefault(), TRUE);
    EXPECT_EQ(BASS_Free(), TRUE);
}

INSTANTIATE_TEST_SUITE_P(Drivers, NoDevice,
                         testing::Values(NoDeviceCase{"nonexistent", nullptr}, NoDeviceCase{"alsa", "hw:97,0"}),
                         [](const testing::TestParamInfo<NoDeviceCase>& info) {
                             return std::string(info.param.driver);
                         });

}  // namespace
