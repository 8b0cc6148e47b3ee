// The settings file is the one text file a player edits by hand: whatever it
// holds, reading and applying it must neither crash nor keep an over-long token.
#include "app/settings_file.h"

#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    SettingsMap map;
    readSettings(in, map);

    for (SettingsMap::Iterator it = map.getIterator(); !it.atEnd(); it++) {
        const SettingsMap::Node* node = it.getNode();
        if (node->getKey().size() > MaxSettingsTokenLength ||
            node->getValue().size() > MaxSettingsTokenLength)
            std::abort();
    }

    DisplaySettings defaults;
    defaults.screenWidth = 1920;
    defaults.screenHeight = 1200;
    // Applying runs the number conversions: the sanitizers watch those.
    applySettings(map, defaults);
    return 0;
}
