/*
 * Reads the settings file into a key/value map and turns that map into DisplaySettings.
 * readSettingsFromFile reads a size-bounded regular file into text and hands it to readSettings.
 * applySettings then overrides the defaults key by key. settingsNotes lists the keys and values
 * the game passes over. Numbers are read with strtol and clamped to the 32-bit range.
 */
#include "app/settings_file.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <istream>
#include <limits>
#include <sstream>
#include <string>

#include "common/file_limits.h"
#include "common/regular_file.h"

namespace {

// A prefix match: "windowed_mode" counts as "windowed", and a value shorter than the word never
// matches.
bool beginsWith(const irr::core::stringc& value, const char* word) {
    const std::size_t length = std::strlen(word);
    return value.size() >= length && std::strncmp(value.c_str(), word, length) == 0;
}

// Null when the key is absent; the pointer refers into the map and stays valid only while the map
// is unchanged.
const irr::core::stringc* find(const SettingsMap& settings, const char* key) {
    const SettingsMap::Node* node = settings.find(key);
    return node ? &node->getValue() : nullptr;
}

// Like atoi, but a number beyond the 32-bit range saturates instead of
// wrapping: "4294968576" must not come out as a plausible 1280.
irr::s32 toInteger(const irr::core::stringc& value) {
    // A value with no leading digits gives 0, "-5x" gives -5, and a long overflow that strtol
    // reports as its limit is clamped like any other large number.
    const long number = std::strtol(value.c_str(), nullptr, 10);
    return static_cast<irr::s32>(
        std::clamp<long>(number, std::numeric_limits<irr::s32>::min(), std::numeric_limits<irr::s32>::max()));
}

// True when the value starts with a decimal number, as strtol reads one.
bool isNumber(const irr::core::stringc& value) {
    char* end = nullptr;
    std::strtol(value.c_str(), &end, 10);
    // end stays at the start when no digits are read, so "abc" is false and "60fps" is true.
    return end != value.c_str();
}

bool isKnownKey(const irr::core::stringc& key) {
    // An exact, case-sensitive match against SettingKeys.
    return std::any_of(std::begin(SettingKeys), std::end(SettingKeys),
                       [&key](const char* known) { return key == known; });
}

}  // namespace

void readSettings(std::istream& in, SettingsMap& settings) {
    // Words are collected in growing strings, so an over-long token is
    // noticed and skipped instead of overflowing anything.
    std::string key;
    std::string value;
    while (in >> key && in >> value) {
        // The limit is inclusive: a 31-byte token is kept and a 32-byte one drops its whole pair.
        if (key.size() > MaxSettingsTokenLength || value.size() > MaxSettingsTokenLength) {
            continue;
        }
        settings.set(key.c_str(), value.c_str());
    }
}

void readSettingsFromFile(const char* path, SettingsMap& settings) {
    std::string text;
    // On a failed read the map is left as it was, so pairs already in it stay.
    if (readRegularFile(path, MaxSettingsFileBytes, "using the default settings", text)) {
        std::istringstream in(text);
        readSettings(in, settings);
    }
}

DisplaySettings applySettings(const SettingsMap& settings, DisplaySettings result) {
    if (const auto* value = find(settings, "display_type")) {
        if (beginsWith(*value, "windowed")) {
            result.fullscreen = false;
        } else if (beginsWith(*value, "fullscreen")) {
            result.fullscreen = true;
        }
    }
    if (const auto* value = find(settings, "driver_type")) {
        // Unlike display_type, the driver needs an exact match, and any other value keeps the
        // default software renderer.
        if (*value == "opengl") {
            result.driverType = irr::video::EDT_OPENGL;
        } else if (*value == "software") {
            result.driverType = irr::video::EDT_BURNINGSVIDEO;
        }
    }
    if (const auto* value = find(settings, "screen_width")) {
        // No range check here, so zero or a negative size is passed on as it was read.
        result.screenWidth = toInteger(*value);
    }
    if (const auto* value = find(settings, "screen_height")) {
        result.screenHeight = toInteger(*value);
    }
    // "-30" gives max(-30, -1) = -1, the monitor's rate; "0" turns the limit off; "144" stays 144.
    if (const auto* value = find(settings, "frame_limit"); value && isNumber(*value)) {
        // Read as the sizes are; below zero: the monitor's rate, as without the key.
        result.frameLimit = std::max(toInteger(*value), FrameLimitMonitor);
    }
    if (const auto* value = find(settings, "is_new_game")) {
        if (beginsWith(*value, "true")) {
            result.isNewGame = true;
        } else if (beginsWith(*value, "false")) {
            result.isNewGame = false;
        }
    }
    return result;
}

std::vector<std::string> settingsNotes(const SettingsMap& settings) {
    std::vector<std::string> notes;
    // Map keys are unique, so each unknown key gets exactly one note.
    for (auto it = settings.getConstIterator(); !it.atEnd(); it++) {
        const irr::core::stringc& key = it->getKey();
        if (!isKnownKey(key)) {
            notes.push_back("The setting \"" + std::string(key.c_str()) + "\" is not one the game knows; ignored");
        }
    }
    // This is the same test that makes applySettings ignore the value, so the note appears exactly
    // when that value was dropped.
    if (const auto* value = find(settings, "frame_limit"); value && !isNumber(*value)) {
        notes.push_back("frame_limit \"" + std::string(value->c_str()) +
                        "\" is not a number; drawing no faster than the monitor");
    }
    return notes;
}
