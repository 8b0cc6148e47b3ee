// The window icon as _NET_WM_ICON wants it: width, height, then ARGB pixels
// row by row; and the sizes the build packs into resources.zip.
#include <gtest/gtest.h>
#include <irrlicht.h>

#include <vector>

#include "desktop/window_icon.h"
#include "game_dir.h"

using namespace irr;

namespace {

struct WindowIconTest : ::testing::Test {
    IrrlichtDevice* device = createDevice(video::EDT_NULL);
    video::IVideoDriver* driver = device->getVideoDriver();

    ~WindowIconTest() override { device->drop(); }
};

TEST_F(WindowIconTest, PacksWidthHeightThenArgbRowByRow) {
    video::IImage* image = driver->createImage(video::ECF_A8R8G8B8, core::dimension2du(3, 2));
    const u32 pixels[2][3] = {{0x00000000, 0x80FF0000, 0xFF00FF00}, {0xFF0000FF, 0x40123456, 0xFFFFFFFF}};
    for (u32 y = 0; y < 2; ++y) {
        for (u32 x = 0; x < 3; ++x) {
            image->setPixel(x, y, video::SColor(pixels[y][x]));
        }
    }
    std::vector<unsigned long> data = {7};  // appends after what is there
    appendNetWmIcon(*image, data);
    image->drop();
    const std::vector<unsigned long> expected = {7,          3,          2,          0x00000000, 0x80FF0000,
                                                 0xFF00FF00, 0xFF0000FF, 0x40123456, 0xFFFFFFFF};
    EXPECT_EQ(data, expected);
}

TEST_F(WindowIconTest, LoadsEverySizeFromTheResourceArchive) {
    ASSERT_TRUE(device->getFileSystem()->addFileArchive((gameDir() + "/resources.zip").c_str(), true, true));
    const std::vector<unsigned long> data = loadNetWmIcon(*driver, *device->getFileSystem());
    size_t at = 0;
    for (const u32 size : WindowIconSizes) {
        ASSERT_LT(at + 2, data.size()) << "no icon of " << size << " px";
        EXPECT_EQ(data[at], size);
        EXPECT_EQ(data[at + 1], size);
        const unsigned long* pixels = &data[at + 2];
        // A round badge: clear in the corners, opaque in the middle.
        EXPECT_EQ(pixels[0] >> 24, 0u) << size << " px";
        EXPECT_EQ(pixels[size / 2 * size + size / 2] >> 24, 0xFFu) << size << " px";
        at += 2 + size * size;
    }
    EXPECT_EQ(at, data.size());
}

TEST_F(WindowIconTest, NothingWithoutTheArchive) {
    EXPECT_TRUE(loadNetWmIcon(*driver, *device->getFileSystem()).empty());
}

}  // namespace
