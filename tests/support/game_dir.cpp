/*
 * Builds a private working directory for one test inside a scratch directory by symlinking the
 * built game's files into it, so tests never write into the build's own folders. The one-argument
 * constructor links the packed resources.zip. The two-argument one links the loose asset folders
 * instead, leaving out one folder or one file. Both finish by linking sound/ and, if settings are
 * given, writing data/settings.dat.
 */
#include "game_dir.h"

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

// QS_GAME_DIR is a compile-time definition, so the path is fixed when the tests are built.
std::string gameDir() { return QS_GAME_DIR; }
// The loose assets sit beside the game folder, not inside it.
std::string assetsDir() { return fs::path(gameDir()).parent_path() / "assets"; }

GameWorkingDir::GameWorkingDir(const std::string& settings) {
    fs::create_symlink(fs::path(gameDir()) / "resources.zip", fs::path(dir.path()) / "resources.zip");
    linkSoundAndSettings(settings);
}

GameWorkingDir::GameWorkingDir(const std::string& settings, const std::string& missing) {
    const fs::path missingPath(missing);
    for (const char* folder : {"meshes", "images", "fonts", "icons"}) {
        const fs::path source = fs::path(assetsDir()) / folder;
        const fs::path target = fs::path(dir.path()) / folder;
        // A whole folder named as missing, as with "fonts", is left out entirely.
        if (missingPath == folder) {
            continue;
        }
        // Any folder that does not hold the missing file is linked whole. With missing "" every
        // parent_path is "", so all four folders take this branch; with "images/menu_screen.png"
        // only images/ does not.
        if (missingPath.parent_path() != folder) {
            fs::create_directory_symlink(source, target);
            continue;
        }
        // One file of this folder is missing: link the others one by one.
        fs::create_directory(target);
        for (const fs::directory_entry& file : fs::directory_iterator(source)) {
            if (file.path().filename() != missingPath.filename()) {
                fs::create_symlink(file.path(), target / file.path().filename());
            }
        }
    }
    linkSoundAndSettings(settings);
}

void GameWorkingDir::linkSoundAndSettings(const std::string& settings) {
    const fs::path here(dir.path());
    fs::create_directory_symlink(fs::path(gameDir()) / "sound", here / "sound");
    // Empty settings create no data/ folder at all, so the game finds no settings file.
    if (!settings.empty()) {
        fs::create_directory(here / "data");
        std::ofstream(here / "data" / "settings.dat") << settings;
    }
}
