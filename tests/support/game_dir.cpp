#include "game_dir.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace fs = std::filesystem;

std::string gameDir() { return QS_GAME_DIR; }

GameWorkingDir::GameWorkingDir(const std::string& settings) {
    char pattern[] = "/tmp/quarrystone-test-XXXXXX";
    if (!mkdtemp(pattern)) {
        throw std::runtime_error("cannot make a temporary directory");
    }
    dir = pattern;
    fs::create_symlink(fs::path(gameDir()) / "resources.zip", fs::path(dir) / "resources.zip");
    fs::create_directory_symlink(fs::path(gameDir()) / "sound", fs::path(dir) / "sound");
    if (!settings.empty()) {
        fs::create_directory(fs::path(dir) / "data");
        std::ofstream(fs::path(dir) / "data" / "settings.dat") << settings;
    }
    previous = fs::current_path().string();
    fs::current_path(dir);
}

GameWorkingDir::~GameWorkingDir() {
    std::error_code ignored;
    fs::current_path(previous, ignored);
    fs::remove_all(dir, ignored);
}
