// The preloader on the null device: decoded images end up as the very
// textures getTexture() returns for their paths, bad files are skipped, and
// it can be dropped at any moment without hanging.
#include <gtest/gtest.h>
#include <irrlicht.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include "scratch_dir.h"
#include "texture_preloader.h"

using namespace irr;

namespace {

struct PreloaderTest : ::testing::Test {
    ScratchDir dir;
    IrrlichtDevice* device = createDevice(video::EDT_NULL);
    video::IVideoDriver* driver = device->getVideoDriver();
    // The engine keeps textures of its own (the built-in font).
    const u32 own = driver->getTextureCount();

    ~PreloaderTest() override { device->drop(); }

    // A w x h PNG at `name` in the scratch dir; returns its path.
    std::string writePng(const std::string& name, u32 w, u32 h) {
        video::IImage* image = driver->createImage(video::ECF_R8G8B8, core::dimension2du(w, h));
        image->fill(video::SColor(255, 40, 90, 200));
        const std::string path = dir.path() + "/" + name;
        EXPECT_TRUE(driver->writeImageToFile(image, path.c_str()));
        image->drop();
        return path;
    }

    std::string writeBytes(const std::string& name, const std::string& bytes) {
        const std::string path = dir.path() + "/" + name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
};

TEST_F(PreloaderTest, DecodedImagesAreTheTexturesGetTextureFinds) {
    const std::string a = writePng("a.png", 64, 32);
    const std::string b = writePng("b.png", 16, 16);
    {
        TexturePreloader preloader(device, {a.c_str(), b.c_str()});
        preloader.finish();
    }
    ASSERT_EQ(driver->getTextureCount(), own + 2);
    video::ITexture* ta = driver->getTexture(a.c_str());
    video::ITexture* tb = driver->getTexture(b.c_str());
    ASSERT_NE(ta, nullptr);
    ASSERT_NE(tb, nullptr);
    EXPECT_NE(ta, tb);
    // Found in the cache, not loaded a second time.
    EXPECT_EQ(driver->getTextureCount(), own + 2);
}

TEST_F(PreloaderTest, PollFinishesWithoutBeingWaitedFor) {
    const std::string a = writePng("a.png", 256, 256);
    TexturePreloader preloader(device, {a.c_str()});
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    bool done = false;
    while (!(done = preloader.poll()) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(done);
    EXPECT_EQ(driver->getTextureCount(), own + 1);
    EXPECT_TRUE(preloader.poll());  // stays done
}

TEST_F(PreloaderTest, MissingAndBrokenFilesAreSkipped) {
    const std::string good = writePng("good.png", 8, 8);
    const std::string broken = writeBytes("broken.png", std::string("\x89PNG\r\n\x1a\n", 8) + "not really");
    const std::string empty = writeBytes("empty.png", "");
    const std::string missing = dir.path() + "/missing.png";
    {
        TexturePreloader preloader(device, {missing.c_str(), broken.c_str(), empty.c_str(), good.c_str()});
        preloader.finish();
    }
    EXPECT_EQ(driver->getTextureCount(), own + 1);
    EXPECT_NE(driver->findTexture(good.c_str()), nullptr);
}

TEST_F(PreloaderTest, CanBeDroppedBeforeAnythingIsTaken) {
    std::string paths[4];
    const char* list[4];
    for (int i = 0; i < 4; ++i) {
        paths[i] = writePng("p" + std::to_string(i) + ".png", 512, 512);
        list[i] = paths[i].c_str();
    }
    { TexturePreloader preloader(device, {list[0], list[1], list[2], list[3]}); }
    // Nothing was taken, so nothing became a texture.
    EXPECT_EQ(driver->getTextureCount(), own);
}

}  // namespace
