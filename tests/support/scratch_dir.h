#pragma once

#include <string>

// A fresh temporary directory made the working directory for the test's
// lifetime: the game and the music player open their files relative to it.
class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const std::string& path() const { return path_; }
    // Copies `source` to `relative` inside the directory, creating folders.
    void place(const std::string& source, const std::string& relative) const;

private:
    std::string path_;
    std::string previous_;
};
