// The MusicPlayer as the game uses it: from a working directory holding
// sound/music.mp3, with its output recorded by SDL's disk driver.
#include "audio/audio_inspect.h"
#include "audio_test_support.h"
#include "audio/music_player.h"
#include "common/file_limits.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

using namespace qs_test;

namespace {

const char* const kInitialised = "BASS was successfully initialized\n";
const char* const kFailed = "ERROR: BASS initialization failed\n";
// Twice the 5 ms fade: room for the fade plus the callback it starts in.
constexpr size_t kFadeLimit = 441;

void sleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

struct Session {
    std::string log;  // what the player wrote to standard output
    Pcm out;          // what it played
};

// Runs `body` on a MusicPlayer in a scratch working directory, where
// `prepare` lays out sound/ as the case needs.
Session runPlayer(const std::function<void(const ScratchDir&)>& prepare,
                  const std::function<void(MusicPlayer&)>& body) {
    ScratchDir dir;
    prepare(dir);
    std::string file = dir.path() + "/out.raw";
    recordTo(file);
    testing::internal::CaptureStdout();
    {
        MusicPlayer player;
        body(player);
    }
    Session s;
    s.log = testing::internal::GetCapturedStdout();
    s.out = readRecording(file);
    return s;
}

std::function<void(const ScratchDir&)> withMusic(const std::string& source) {
    return [source](const ScratchDir& dir) { dir.place(source, "sound/music.mp3"); };
}

size_t countSounding(const Pcm& out, size_t begin, size_t end) {
    size_t n = 0;
    for (size_t f = begin; f < end; ++f)
        if (!silentFrame(out, f))
            ++n;
    return n;
}

// During a fade the output is the music scaled down: never louder, never
// of the other sign. Returns how many frames break that.
size_t countUnscaled(const Pcm& out, size_t begin, size_t end, const Pcm& ref, size_t refStart) {
    auto scaled = [](int got, int want) { return std::abs(got) <= std::abs(want) + 2 && got * want >= -4; };
    size_t bad = 0;
    for (size_t f = begin; f < end; ++f) {
        size_t r = (refStart + f - begin) % ref.frames();
        if (!scaled(out.left(f), ref.left(r)) || !scaled(out.right(f), ref.right(r)))
            ++bad;
    }
    return bad;
}

class MusicPlayerTest : public testing::Test {
protected:
    const std::string music = fixture("loop44_stereo.mp3");  // 0.6 s
    const Pcm ref = decodeReference(music);
};

TEST_F(MusicPlayerTest, PlaysFromTheFirstSampleAndLoopsWithoutAGap) {
    Session s = runPlayer(withMusic(music), [](MusicPlayer& p) {
        p.play(true);
        sleepMs(1500);
    });
    EXPECT_EQ(s.log, kInitialised);
    long start = findAlignment(s.out, 0, s.out.frames(), ref, 0);
    ASSERT_GE(start, 0) << "the music's first samples never came out";
    EXPECT_EQ(countSounding(s.out, 0, start), 0u) << "nothing before the music";
    ASSERT_GT(s.out.frames() - start, ref.frames() + 4096) << "recording too short to cross the loop point";
    // Sample for sample the file over and over: a gap, a click or a
    // restart at the loop point would all show up here.
    EXPECT_EQ(countMismatches(s.out, start, s.out.frames(), ref, 0), 0u);
}

TEST_F(MusicPlayerTest, VolumeZeroFadesToSilenceWhileTheMusicMovesOn) {
    uint32_t atZero = 1, atFull = 0;
    Session s = runPlayer(withMusic(music), [&](MusicPlayer& p) {
        p.play(true);
        sleepMs(400);
        p.setVolume(0.0f);
        atZero = audioStreamVolume();
        sleepMs(400);
        p.setVolume(1.0f);
        atFull = audioStreamVolume();
        sleepMs(400);
    });
    EXPECT_EQ(atZero, 0u);
    EXPECT_EQ(atFull, 10000u);
    const Pcm& out = s.out;
    long start = findAlignment(out, 0, out.frames(), ref, 0);
    ASSERT_GE(start, 0);

    // The muted stretch: silent frames where the music itself is not.
    long mutedFrom = -1, mutedTo = -1;
    for (size_t f = start; f < out.frames(); ++f) {
        if (silentFrame(out, f) && !sameFrame(out, f, ref, (f - start) % ref.frames())) {
            if (mutedFrom < 0)
                mutedFrom = static_cast<long>(f);
            mutedTo = static_cast<long>(f) + 1;
        }
    }
    ASSERT_GE(mutedFrom, start + static_cast<long>(kFadeLimit)) << "never muted, or muted at once";
    EXPECT_GT(mutedTo - mutedFrom, 4096) << "muted for most of 400 ms";
    EXPECT_EQ(countSounding(out, mutedFrom, mutedTo), 0u) << "silent throughout";
    const size_t fadeOut = mutedFrom - kFadeLimit, fadeInEnd = mutedTo + kFadeLimit;
    ASSERT_GT(out.frames(), fadeInEnd + 4096) << "recording ends too soon after unmuting";

    // Every frame is on one timeline started at `start`: the stream went on
    // through the silence instead of pausing or restarting.
    EXPECT_EQ(countMismatches(out, start, fadeOut, ref, 0), 0u) << "full volume before";
    EXPECT_EQ(countMismatches(out, fadeInEnd, out.frames(), ref, fadeInEnd - start), 0u)
        << "full volume after, where the stream has got to";
    // Both changes are gradual fades, not cuts.
    for (size_t from : {fadeOut, static_cast<size_t>(mutedTo)}) {
        EXPECT_EQ(countUnscaled(out, from, from + kFadeLimit, ref, from - start), 0u) << from;
        EXPECT_GT(countMismatches(out, from, from + kFadeLimit, ref, from - start), 100u)
            << "a fade of a few ms at " << from;
    }
}

TEST_F(MusicPlayerTest, SetVolumeMapsLevelsOntoTheStreamVolume) {
    useDummyDevice();
    testing::internal::CaptureStdout();
    MusicPlayer player;
    EXPECT_EQ(testing::internal::GetCapturedStdout(), kInitialised);
    player.play(true);
    struct Case {
        float level;
        uint32_t volume;
    };
    for (Case c : {Case{1.0f, 10000}, Case{0.0f, 0}, Case{0.5f, 5000}, Case{0.25f, 2500}, Case{1.5f, 10000}}) {
        player.setVolume(c.level);
        EXPECT_EQ(audioStreamVolume(), c.volume) << c.level;
    }
}

struct BadMusic {
    const char* name;
    std::function<void(const ScratchDir&)> prepare;
    // A file refused for its kind or size is named in one line; one that is
    // missing, unreadable or no MP3 plays nothing without a word.
    std::string line = "";
};

const char* const kNotRegular = "sound/music.mp3 is not a regular file; playing no music\n";

void PrintTo(const BadMusic& c, std::ostream* os) { *os << c.name; }

class MusicPlayerWithBadFile : public testing::TestWithParam<BadMusic> {};

TEST_P(MusicPlayerWithBadFile, StaysSilentWithoutAStream) {
    int streams = -1;
    Session s = runPlayer(GetParam().prepare, [&](MusicPlayer& p) {
        p.play(true);
        p.setVolume(1.0f);
        streams = audioStreamCount();
        sleepMs(300);
        p.stop();
    });
    EXPECT_EQ(s.log, std::string(kInitialised) + GetParam().line);
    EXPECT_EQ(streams, 0);
    EXPECT_GT(s.out.frames(), 0u) << "the device did run";
    EXPECT_EQ(countSounding(s.out, 0, s.out.frames()), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Files, MusicPlayerWithBadFile,
    testing::Values(
        BadMusic{"Missing", [](const ScratchDir&) {}}, BadMusic{"Text", withMusic(fixture("not_mp3.txt"))},
        BadMusic{"RandomBytes", withMusic(fixture("random7.bin"))},
        BadMusic{"Empty", withMusic(fixture("empty.bin"))},
        BadMusic{"DanglingLink",
                 [](const ScratchDir& dir) {
                     std::filesystem::create_directories(dir.path() + "/sound");
                     std::filesystem::create_symlink(dir.path() + "/gone.mp3", dir.path() + "/sound/music.mp3");
                 }},
        // A sparse file: no disk is spent, and nothing of it may be read.
        BadMusic{
            "PastTheLimit",
            [](const ScratchDir& dir) {
                dir.place(fixture("loop44_stereo.mp3"), "sound/music.mp3");
                std::filesystem::resize_file(dir.path() + "/sound/music.mp3", MaxMusicFileBytes + 1);
            },
            "sound/music.mp3 is larger than " + std::to_string(MaxMusicFileBytes) + " bytes; playing no music\n"},
        BadMusic{"Directory",
                 [](const ScratchDir& dir) { std::filesystem::create_directories(dir.path() + "/sound/music.mp3"); },
                 kNotRegular},
        // Nobody writes to it: a plain open would wait for good.
        BadMusic{"Fifo",
                 [](const ScratchDir& dir) {
                     std::filesystem::create_directories(dir.path() + "/sound");
                     mkfifo((dir.path() + "/sound/music.mp3").c_str(), 0600);
                 },
                 kNotRegular},
        // Only the working directory counts, not where the program lives.
        BadMusic{"OnlyElsewhere",
                 [](const ScratchDir& dir) { dir.place(fixture("loop44_stereo.mp3"), "other/sound/music.mp3"); }}),
    [](const testing::TestParamInfo<BadMusic>& info) { return std::string(info.param.name); });

// With no device the music is kept for one to come (the layer goes on
// trying): every call still goes through, and the destructor ends it all.
TEST(MusicPlayerNoDevice, LogsOneErrorLineAndIgnoresLaterCalls) {
    ScratchDir dir;
    dir.place(fixture("loop44_stereo.mp3"), "sound/music.mp3");
    useNoDevice();
    testing::internal::CaptureStdout();
    int streams = -1;
    {
        MusicPlayer player;
        streams = audioStreamCount();
        player.play(true);
        player.setVolume(0.0f);
        player.setVolume(1.0f);
        player.stop();
        player.play(false);
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout(), kFailed);
    EXPECT_EQ(streams, 0) << "a stream opened without a device";
    EXPECT_EQ(audioStreamCount(), 0);
}

}  // namespace
