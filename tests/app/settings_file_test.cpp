/*
 * Checks how a settings text becomes display settings: readSettings splits the stream into
 * whitespace-separated key-value pairs in a SettingsMap, applySettings lays the recognised keys
 * over desktop defaults, and settingsNotes names what the game passes by. Tabled cases fix the
 * word matching, number parsing and pairing rules. Other tests bound token length under binary
 * input and check the frame limit, the notes, and which kinds of file readSettingsFromFile opens.
 */
#include "app/settings_file.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "scratch_dir.h"

namespace {

using irr::video::EDT_BURNINGSVIDEO;
using irr::video::EDT_OPENGL;

// A 1920 x 1080 desktop with every other field at its default, so the empty-file case shows those
// defaults: fullscreen, the software driver and a new game.
DisplaySettings desktopDefaults() {
    DisplaySettings defaults;
    defaults.screenWidth = 1920;
    defaults.screenHeight = 1080;
    return defaults;
}

// Runs the whole path a file takes, read and then applied, on an in-memory text.
DisplaySettings settingsFrom(const std::string& text) {
    std::istringstream in(text);
    SettingsMap map;
    readSettings(in, map);
    return applySettings(map, desktopDefaults());
}

// One file text and the five display fields it must yield.
struct Case {
    const char* name;
    std::string file;
    bool fullscreen;
    irr::video::E_DRIVER_TYPE driver;
    irr::s32 width;
    irr::s32 height;
    bool isNewGame;
};

// Test names say the case, not its bytes.
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class SettingsCases : public testing::TestWithParam<Case> {};

TEST_P(SettingsCases, ChooseTheDeviceAsTheFileSays) {
    const Case& c = GetParam();
    const DisplaySettings s = settingsFrom(c.file);
    EXPECT_EQ(s.fullscreen, c.fullscreen);
    EXPECT_EQ(s.driverType, c.driver);
    EXPECT_EQ(s.screenWidth, c.width);
    EXPECT_EQ(s.screenHeight, c.height);
    EXPECT_EQ(s.isNewGame, c.isNewGame);
}

// Words match case-sensitively. windowed also matches with letters after it (windowedXYZ) but
// window does not, and opengl matches only as the whole word. false_please turns is_new_game off
// while no leaves it on. Sizes take the leading number, or 0 when there is none. Pairing ignores
// lines, so a third token shifts every later pair. A 31-character token (27 zeros then 1280) is
// kept; a 32-character one drops its whole pair.
const Case Cases[] = {
    {"Empty", "", true, EDT_BURNINGSVIDEO, 1920, 1080, true},
    {"WindowedOpenGl", "display_type windowed\ndriver_type opengl\nscreen_width 1280\nscreen_height 720\n", false,
     EDT_OPENGL, 1280, 720, true},
    {"CrLfReadsLikeLf", "display_type windowed\r\nscreen_width 1280\r\nscreen_height 720\r\n", false,
     EDT_BURNINGSVIDEO, 1280, 720, true},
    {"WindowedWithMoreLetters", "display_type windowedXYZ", false, EDT_BURNINGSVIDEO, 1920, 1080, true},
    {"ShortenedWordIgnored", "display_type window", true, EDT_BURNINGSVIDEO, 1920, 1080, true},
    {"CapitalisedWordIgnored", "display_type Windowed", true, EDT_BURNINGSVIDEO, 1920, 1080, true},
    {"FullscreenAfterWindowedWins", "display_type windowed display_type fullscreen", true, EDT_BURNINGSVIDEO, 1920,
     1080, true},
    {"OpenGlNeedsTheExactWord", "driver_type opengl2", true, EDT_BURNINGSVIDEO, 1920, 1080, true},
    {"OpenGlInCapitals", "driver_type OPENGL", true, EDT_BURNINGSVIDEO, 1920, 1080, true},
    {"SoftwareAfterOpenGl", "driver_type opengl driver_type software", true, EDT_BURNINGSVIDEO, 1920, 1080, true},
    {"NumberWithUnit", "screen_width 1280px", true, EDT_BURNINGSVIDEO, 1280, 1080, true},
    {"LettersOnlyGiveZero", "screen_width wide", true, EDT_BURNINGSVIDEO, 0, 1080, true},
    {"NegativeSize", "screen_height -600", true, EDT_BURNINGSVIDEO, 1920, -600, true},
    // Past the 32-bit range a size saturates (and is then refused), never wraps
    // round to a usable one: 2^32 + 1280 and -(2^32) + 720.
    {"HugeWidthSaturates", "screen_width 4294968576", true, EDT_BURNINGSVIDEO, 2147483647, 1080, true},
    {"HugeNegativeHeightSaturates", "screen_height -4294966576", true, EDT_BURNINGSVIDEO, 1920, -2147483647 - 1,
     true},
    {"KeyAndValueOnDifferentLines", "screen_width\n1280\n", true, EDT_BURNINGSVIDEO, 1280, 1080, true},
    {"ThreeTokensShiftThePairing", "screen_width 1280 720\nscreen_height 600\n", true, EDT_BURNINGSVIDEO, 1280, 1080,
     true},
    {"LaterDuplicateWins", "screen_width 800 screen_width 1024", true, EDT_BURNINGSVIDEO, 1024, 1080, true},
    {"OddTokenCountDropsTheLast", "screen_width 800 screen_height", true, EDT_BURNINGSVIDEO, 800, 1080, true},
    {"UnknownKeyChangesNothing", "volume 11", true, EDT_BURNINGSVIDEO, 1920, 1080, true},
    {"NewGameFalse", "is_new_game false_please", true, EDT_BURNINGSVIDEO, 1920, 1080, false},
    {"NewGameUnrecognised", "is_new_game no", true, EDT_BURNINGSVIDEO, 1920, 1080, true},
    {"TabsAndFormFeeds", "display_type\twindowed\f\vscreen_width\t640", false, EDT_BURNINGSVIDEO, 640, 1080, true},
    {"OverlongPairSkippedOthersKept",
     "screen_width " + std::string(32, '9') + "\nscreen_height 700\n" + std::string(10000, 'k') + " 5\n", true,
     EDT_BURNINGSVIDEO, 1920, 700, true},
    {"LongestAllowedTokenKept", "screen_width " + std::string(27, '0') + "1280", true, EDT_BURNINGSVIDEO, 1280, 1080,
     true},
};

// Each instance is named by its case's name, which gtest needs to be unique and made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(SettingsFile, SettingsCases, testing::ValuesIn(Cases),
                         [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(SettingsFile, EveryPairIsKeptIncludingUnknownKeys) {
    // Tokens pair two at a time whatever they mean: volume appears twice, so the later 3 wins, and
    // the lone dangling is dropped, leaving two keys.
    std::istringstream in("volume 11 screen_width 800 volume 3 dangling");
    SettingsMap map;
    readSettings(in, map);
    EXPECT_EQ(map.size(), 2u);
    ASSERT_NE(map.find("volume"), nullptr);
    EXPECT_EQ(map.find("volume")->getValue(), "3");
    EXPECT_EQ(map.find("dangling"), nullptr);
}

TEST(SettingsFile, BinaryGarbageNeverBreaksTheReader) {
    std::string garbage;
    for (int i = 0; i < 4096; ++i) {
        // Because 7919 is odd, each run of 256 steps gives every byte value once, so the 4096
        // bytes hold all 256 values sixteen times, control and high bytes included.
        garbage += static_cast<char>((i * 7919) % 256);
    }
    std::istringstream in(garbage);
    SettingsMap map;
    readSettings(in, map);
    for (auto it = map.getIterator(); !it.atEnd(); it++) {
        EXPECT_LE(it->getKey().size(), MaxSettingsTokenLength);
        EXPECT_LE(it->getValue().size(), MaxSettingsTokenLength);
    }
}

struct FrameLimitCase {
    const char* file;
    irr::s32 limit;
};

// Read by the rules of the sizes: the leading number. A value with no
// number at all ("sixty", "off") leaves the default, the monitor's rate.
TEST(SettingsFile, FrameLimitIsReadAsTheSizesAre) {
    // Zero switches limiting off. A negative number falls back to the monitor's rate, as a missing
    // number does, and 99999999999 saturates to the largest int.
    const FrameLimitCase cases[] = {
        {"", FrameLimitMonitor},
        {"frame_limit 0", FrameLimitOff},
        {"frame_limit 30", 30},
        {"frame_limit 144", 144},
        {"frame_limit -5", FrameLimitMonitor},
        {"frame_limit 60fps", 60},
        {"frame_limit off", FrameLimitMonitor},
        {"frame_limit sixty", FrameLimitMonitor},
        {"frame_limit 99999999999", 2147483647},
    };
    for (const FrameLimitCase& c : cases) {
        EXPECT_EQ(settingsFrom(c.file).frameLimit, c.limit) << c.file;
    }
}

std::vector<std::string> notesFrom(const std::string& text) {
    std::istringstream in(text);
    SettingsMap map;
    readSettings(in, map);
    return settingsNotes(map);
}

// A key the game does not know, or a frame_limit with no number, is named in
// a line; everything the game reads passes without a word.
TEST(SettingsFile, WhatTheGamePassesByIsNamed) {
    // Misread values of known keys (800px, x, no) raise no note; a size with no number passes
    // silently, unlike frame_limit, and 60fps has a number.
    EXPECT_EQ(notesFrom("display_type windowed driver_type opengl screen_width 800px screen_height x "
                        "frame_limit 60fps is_new_game no"),
              std::vector<std::string>{});
    // Three notes: two misspelled keys and a frame_limit with no number. The expected order puts
    // the keys first, Screen_Height before screen_widht because a capital sorts before a small
    // letter, then the value sixty.
    const std::vector<std::string> notes = notesFrom("screen_widht 800 Screen_Height 600 frame_limit sixty");
    ASSERT_EQ(notes.size(), 3u);
    EXPECT_NE(notes[0].find("\"Screen_Height\""), std::string::npos) << notes[0];
    EXPECT_NE(notes[1].find("\"screen_widht\""), std::string::npos) << notes[1];
    EXPECT_NE(notes[2].find("\"sixty\""), std::string::npos) << notes[2];
}

// A FIFO held the start for good waiting for a writer; a directory, a
// socket or a missing file hold no settings. None of them may block or
// add anything, and a regular file next to them still reads.
TEST(SettingsFile, OnlyARegularFileIsRead) {
    ScratchDir dir;
    // A FIFO, a directory and a bound Unix socket are made by relative path beside a regular file
    // holding one pair. /dev/zero adds a character device whose reads never end.
    ASSERT_EQ(mkfifo("fifo", 0600), 0);
    ASSERT_EQ(mkdir("folder", 0700), 0);
    const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, "socket");
    ASSERT_EQ(bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    std::ofstream("regular") << "screen_width 800\n";

    // Each refused path must return and leave its own fresh map empty. Otherwise the test blocks
    // on the FIFO or /dev/zero.
    for (const char* path : {"fifo", "folder", "socket", "missing", "/dev/zero"}) {
        SettingsMap map;
        readSettingsFromFile(path, map);
        EXPECT_EQ(map.size(), 0u) << path;
    }
    SettingsMap map;
    readSettingsFromFile("regular", map);
    ASSERT_NE(map.find("screen_width"), nullptr);
    EXPECT_EQ(map.find("screen_width")->getValue(), "800");
    close(listener);
}

}  // namespace
