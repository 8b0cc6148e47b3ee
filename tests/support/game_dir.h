#pragma once

#include <string>

#include "scratch_dir.h"

// A private working directory for one test: links to the built game's
// resources.zip and sound/ and an optional data/settings.dat.
class GameWorkingDir {
public:
    explicit GameWorkingDir(const std::string& settings = "");
    const std::string& path() const { return dir.path(); }

private:
    ScratchDir dir;
};

// Where the build put the game's ready-to-run folder.
std::string gameDir();
