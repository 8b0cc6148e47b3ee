#pragma once

#include <irrlicht.h>

#include <istream>
#include <string>
#include <vector>

using SettingsMap = irr::core::map<irr::core::stringc, irr::core::stringc>;

// Longest key or value the settings file may hold, in bytes.
constexpr std::size_t MaxSettingsTokenLength = 31;

// Adds every key/value pair of a white-space separated token stream to
// `settings`; a later key replaces an earlier one and a final key without a
// value is dropped. A pair with a token longer than MaxSettingsTokenLength is
// skipped whole, so the pairs after it keep their meaning.
void readSettings(std::istream& in, SettingsMap& settings);

// readSettings() on the file at `path`. Only a regular file is read: a FIFO
// would block the start for good waiting for a writer, and a directory,
// device or socket holds no settings; such a path logs one line and adds
// nothing, like a missing or unreadable file (which log nothing).
void readSettingsFromFile(const char* path, SettingsMap& settings);

constexpr irr::s32 FrameLimitMonitor = -1;
constexpr irr::s32 FrameLimitOff = 0;

// What the settings file decides about the device.
struct DisplaySettings {
    bool fullscreen = true;
    irr::video::E_DRIVER_TYPE driverType = irr::video::EDT_BURNINGSVIDEO;
    irr::s32 screenWidth = 0;
    irr::s32 screenHeight = 0;
    bool isNewGame = true;
    // Frames drawn per second at most: FrameLimitMonitor for the monitor's
    // refresh rate, FrameLimitOff for no limit.
    irr::s32 frameLimit = FrameLimitMonitor;
};

// Every key the game reads from the settings file.
constexpr const char* SettingKeys[] = {"display_type",  "driver_type", "screen_width",
                                       "screen_height", "frame_limit", "is_new_game"};

// Applies the known keys to `defaults`; unknown keys and unrecognised values
// leave the defaults as they are.
// A frame_limit that is not a number leaves the default.
DisplaySettings applySettings(const SettingsMap& settings, DisplaySettings defaults);

// One line for each pair the game passes by that the player may have meant
// otherwise: a key it does not know (a typo, say) and a frame_limit that is
// not a number. Values a key does not recognise otherwise pass silently.
std::vector<std::string> settingsNotes(const SettingsMap& settings);
