#pragma once

#include <cstdint>

// The most the game takes of each file it is given, far above anything it
// ships, so that no file can cost it memory or time out of proportion: a
// forged size in resources.zip, a zip bomb, a huge or hostile image. Past
// its limit a file is as missing, with one line naming it; the settings
// file alone is read up to its limit. Bytes are as the archive's directory
// lists them (the size the engine will inflate to) or as the file system
// has them; pixels as an image's header declares them (width x height).

constexpr uint64_t KiB = 1024;
constexpr uint64_t MiB = 1024 * KiB;

// data/settings.dat: a few lines of key/value pairs (under 200 bytes).
constexpr uint64_t MaxSettingsFileBytes = 64 * KiB;
// sound/music.mp3: streamed from disk, never read whole (the game's: 0.6 MB).
constexpr uint64_t MaxMusicFileBytes = 256 * MiB;

// Each kind of asset the engine reads, told by its folder and extension.
struct AssetLimit {
    uint64_t bytes;
    uint64_t pixels;  // 0: not an image
};
// images/*.png: the screens, 2048 x 2048 (3.1 MB at most), and the highlights.
constexpr AssetLimit ScreenImageLimit{16 * MiB, 2048 * 2048};
// icons/*.png: window icons and checkmarks, 128 x 128 at most (13 kB).
constexpr AssetLimit IconLimit{1 * MiB, 256 * 256};
// The page images a font names, all of them together: one of 256 x 256
// (16 kB) at most.
constexpr AssetLimit FontPagesLimit{4 * MiB, 1024 * 1024};
// fonts/*.xml: 5 kB, read whole twice (once by the engine as wide text).
constexpr AssetLimit FontXmlLimit{1 * MiB, 0};
// meshes/*.3ds: one rectangle, 153 bytes.
constexpr AssetLimit MeshLimit{1 * MiB, 0};
