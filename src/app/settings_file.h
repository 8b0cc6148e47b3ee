#pragma once

#include <irrlicht.h>

#include <istream>

using SettingsMap = irr::core::map<irr::core::stringc, irr::core::stringc>;

// Longest key or value the settings file may hold, in bytes.
constexpr std::size_t MaxSettingsTokenLength = 31;

// Adds every key/value pair of a white-space separated token stream to
// `settings`; a later key replaces an earlier one and a final key without a
// value is dropped. A pair with a token longer than MaxSettingsTokenLength is
// skipped whole, so the pairs after it keep their meaning.
void readSettings(std::istream& in, SettingsMap& settings);

// What the settings file decides about the device.
struct DisplaySettings {
    bool fullscreen = true;
    irr::video::E_DRIVER_TYPE driverType = irr::video::EDT_BURNINGSVIDEO;
    irr::s32 screenWidth = 0;
    irr::s32 screenHeight = 0;
    bool isNewGame = true;
};

// Applies the known keys to `defaults`; unknown keys and unrecognised values
// leave the defaults as they are.
DisplaySettings applySettings(const SettingsMap& settings, DisplaySettings defaults);
