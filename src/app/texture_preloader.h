#pragma once

#include <irrlicht.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// Loads image files into textures without stopping the main loop: the files
// are read on the calling thread (the engine's file system is not shared
// between threads), decoded and converted to 32-bit ARGB on a worker thread,
// and each finished image becomes a texture on the calling thread in poll()
// or finish(). The worker runs one image ahead at most, so no more than one
// decoded image waits in memory beside the textures.
class TexturePreloader {
public:
    // Paths that cannot be opened are skipped: getTexture() then reports them
    // as it would have anyway.
    TexturePreloader(irr::IrrlichtDevice* device, const std::vector<const char*>& paths);
    ~TexturePreloader();
    TexturePreloader(const TexturePreloader&) = delete;
    TexturePreloader& operator=(const TexturePreloader&) = delete;

    // Makes a texture of every image decoded by now; true once all are done.
    bool poll();
    // Waits for the rest and makes their textures.
    void finish();

private:
    struct Item {
        std::string name;
        irr::io::IReadFile* file = nullptr;
        irr::video::IImage* image = nullptr;
    };

    void decodeAll();
    bool takeReady(bool wait);

    irr::video::IVideoDriver* driver;
    std::vector<Item> items;
    // Changed under the mutex only: items the worker has finished, items
    // made into textures, and the request to stop.
    std::size_t decoded = 0;
    std::size_t taken = 0;
    bool stopping = false;
    std::mutex mutex;
    std::condition_variable changed;
    std::thread worker;
};
