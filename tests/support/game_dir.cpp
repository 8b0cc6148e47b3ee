#include "game_dir.h"

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

std::string gameDir() { return QS_GAME_DIR; }
std::string assetsDir() { return fs::path(gameDir()).parent_path() / "assets"; }

GameWorkingDir::GameWorkingDir(const std::string& settings) {
    fs::create_symlink(fs::path(gameDir()) / "resources.zip", fs::path(dir.path()) / "resources.zip");
    linkSoundAndSettings(settings);
}

GameWorkingDir::GameWorkingDir(const std::string& settings, const std::string& missingFolder) {
    for (const char* folder : {"meshes", "images", "fonts", "icons"}) {
        if (missingFolder != folder) {
            fs::create_directory_symlink(fs::path(assetsDir()) / folder, fs::path(dir.path()) / folder);
        }
    }
    linkSoundAndSettings(settings);
}

void GameWorkingDir::linkSoundAndSettings(const std::string& settings) {
    const fs::path here(dir.path());
    fs::create_directory_symlink(fs::path(gameDir()) / "sound", here / "sound");
    if (!settings.empty()) {
        fs::create_directory(here / "data");
        std::ofstream(here / "data" / "settings.dat") << settings;
    }
}
