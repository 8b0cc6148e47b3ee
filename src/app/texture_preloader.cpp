#include "texture_preloader.h"

using namespace irr;

namespace {

// When a file fails to load by its extension the engine probes every loader,
// and its TGA probe seeks 26 bytes back from the end; a memory file accepts a
// seek before its start, so a shorter copy would be read from outside its
// buffer. No image worth decoding is that small: such files are left to the
// normal load, which reads them from disk and reports them.
constexpr long kSmallestSafeImage = 26;

}  // namespace

TexturePreloader::TexturePreloader(IrrlichtDevice* device, const std::vector<const char*>& paths)
    : driver(device->getVideoDriver()) {
    io::IFileSystem* files = device->getFileSystem();
    for (const char* path : paths) {
        io::IReadFile* source = files->createAndOpenFile(path);
        if (!source) {
            continue;
        }
        // A private copy in memory: the worker must not seek in a file that
        // may share the archive's handle with reads on this thread.
        const long size = source->getSize();
        c8* bytes = size >= kSmallestSafeImage ? new c8[size] : nullptr;
        const s32 got = bytes ? source->read(bytes, static_cast<u32>(size)) : 0;
        if (got < kSmallestSafeImage) {
            delete[] bytes;
            source->drop();
            continue;
        }
        Item item;
        // The name getTexture() looks up, so the texture is found, not reloaded.
        item.name = source->getFileName().c_str();
        item.file = files->createMemoryReadFile(bytes, got, source->getFileName(), true);
        source->drop();
        items.push_back(item);
    }
    worker = std::thread(&TexturePreloader::decodeAll, this);
}

TexturePreloader::~TexturePreloader() {
    {
        std::lock_guard<std::mutex> lock(mutex);
        stopping = true;
    }
    changed.notify_all();
    worker.join();
    for (Item& item : items) {
        if (item.file) item.file->drop();
        if (item.image) item.image->drop();
    }
}

void TexturePreloader::decodeAll() {
    for (std::size_t i = 0; i < items.size(); ++i) {
        {
            // One image ahead at most: wait until the previous one is taken.
            std::unique_lock<std::mutex> lock(mutex);
            changed.wait(lock, [&] { return stopping || taken >= i; });
            if (stopping) return;
        }
        Item& item = items[i];
        // The engine's loaders keep no shared state; a broken file makes
        // them log from this thread, which the game's receiver ignores on
        // the splash, the only screen shown while this runs.
        video::IImage* image = driver->createImageFromFile(item.file);
        item.file->drop();
        item.file = nullptr;
        // Both renderers keep 32-bit ARGB textures. Converting here leaves
        // the main thread a plain copy instead of a pass over every pixel.
        if (image && image->getColorFormat() != video::ECF_A8R8G8B8) {
            video::IImage* argb = driver->createImage(video::ECF_A8R8G8B8, image->getDimension());
            image->copyTo(argb);
            image->drop();
            image = argb;
        }
        {
            std::lock_guard<std::mutex> lock(mutex);
            item.image = image;
            decoded = i + 1;
        }
        changed.notify_all();
    }
}

bool TexturePreloader::takeReady(bool wait) {
    while (taken < items.size()) {
        video::IImage* image = nullptr;
        {
            std::unique_lock<std::mutex> lock(mutex);
            if (wait) {
                changed.wait(lock, [&] { return decoded > taken; });
            } else if (decoded <= taken) {
                return false;
            }
            image = items[taken].image;
            items[taken].image = nullptr;
        }
        // A broken file decodes to nothing; getTexture() will say so later.
        if (image) {
            driver->addTexture(items[taken].name.c_str(), image);
            image->drop();
        }
        {
            std::lock_guard<std::mutex> lock(mutex);
            ++taken;
        }
        changed.notify_all();
    }
    return true;
}

bool TexturePreloader::poll() { return takeReady(false); }

void TexturePreloader::finish() { takeReady(true); }
