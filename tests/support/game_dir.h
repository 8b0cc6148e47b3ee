#pragma once

#include <string>

// A private working directory for one test: links to the built game's
// resources.zip and sound/, an optional data/settings.dat, and the process
// switched into it for the test's lifetime.
class GameWorkingDir {
public:
    explicit GameWorkingDir(const std::string& settings = "");
    ~GameWorkingDir();
    GameWorkingDir(const GameWorkingDir&) = delete;
    GameWorkingDir& operator=(const GameWorkingDir&) = delete;

    const std::string& path() const { return dir; }

private:
    std::string dir;
    std::string previous;
};

// Where the build put the game's ready-to-run folder.
std::string gameDir();
