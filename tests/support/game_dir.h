#pragma once

#include <string>

#include "scratch_dir.h"

// A private working directory for one test: links to the built game's
// resources.zip and sound/ and an optional data/settings.dat.
class GameWorkingDir {
public:
    explicit GameWorkingDir(const std::string& settings = "");
    // Loose asset folders instead of resources.zip, without `missing`: a
    // folder ("fonts"), a file ("images/menu_screen.png"), or "" for none.
    GameWorkingDir(const std::string& settings, const std::string& missing);
    const std::string& path() const { return dir.path(); }

private:
    void linkSoundAndSettings(const std::string& settings);
    ScratchDir dir;
};

// Where the build put the game's ready-to-run folder and the loose assets.
std::string gameDir();
std::string assetsDir();
