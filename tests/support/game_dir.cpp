#include "game_dir.h"

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

std::string gameDir() { return QS_GAME_DIR; }

GameWorkingDir::GameWorkingDir(const std::string& settings) {
    const fs::path here(dir.path());
    fs::create_symlink(fs::path(gameDir()) / "resources.zip", here / "resources.zip");
    fs::create_directory_symlink(fs::path(gameDir()) / "sound", here / "sound");
    if (!settings.empty()) {
        fs::create_directory(here / "data");
        std::ofstream(here / "data" / "settings.dat") << settings;
    }
}
