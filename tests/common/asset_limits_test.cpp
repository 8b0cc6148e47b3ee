// Assets past the limit of their kind are refused before the engine reads
// them, with one line, from an archive whose entries lie or swell (made by
// scripts/e2e/qs_hostile_files.py) and as loose files.
#include <gtest/gtest.h>
#include <irrlicht.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "common/asset_file.h"
#include "common/file_limits.h"
#include "scratch_dir.h"

using namespace irr;

namespace {

struct DeviceDeleter {
    void operator()(IrrlichtDevice* device) const { device->drop(); }
};
using DevicePtr = std::unique_ptr<IrrlichtDevice, DeviceDeleter>;

// The hostile archive mounted as the game mounts resources.zip.
DevicePtr withHostileArchive() {
    DevicePtr device(createDevice(video::EDT_NULL));
    device->getFileSystem()->addFileArchive(QS_HOSTILE_ARCHIVE, true, true, io::EFAT_UNKNOWN, "", nullptr);
    return device;
}

std::string tooLarge(const char* path, uint64_t bytes) {
    return std::string(path) + " is larger than " + std::to_string(bytes) + " bytes; the game goes on without it\n";
}

std::string notAPng(const char* path, uint64_t pixels) {
    return std::string(path) + " is not a PNG image of at most " + std::to_string(pixels) +
           " pixels; the game goes on without it\n";
}

struct Refusal {
    const char* name;
    const char* path;
    std::string line;  // logged once, however often the asset is asked for
};

void PrintTo(const Refusal& c, std::ostream* os) { *os << c.name; }

class RefusedAsset : public testing::TestWithParam<Refusal> {};

TEST_P(RefusedAsset, IsRefusedWithOneLine) {
    const DevicePtr device = withHostileArchive();
    testing::internal::CaptureStdout();
    EXPECT_FALSE(assetReadable(*device->getFileSystem(), GetParam().path));
    EXPECT_FALSE(assetReadable(*device->getFileSystem(), GetParam().path)) << "asked for again";
    EXPECT_EQ(testing::internal::GetCapturedStdout(), GetParam().line);
}

INSTANTIATE_TEST_SUITE_P(
    HostileArchive, RefusedAsset,
    testing::Values(
        // The engine would allocate what the directory lists, then read all of it.
        Refusal{"ForgedFontXmlSize", "fonts/forged_size.xml", tooLarge("fonts/forged_size.xml", FontXmlLimit.bytes)},
        Refusal{"ImageSizeBit30", "images/bit30.png", tooLarge("images/bit30.png", ScreenImageLimit.bytes)},
        // Zip bombs: the listed size is true, and far too much.
        Refusal{"ImageBomb", "images/bomb.png", tooLarge("images/bomb.png", ScreenImageLimit.bytes)},
        Refusal{"FontXmlBomb", "fonts/bomb.xml", tooLarge("fonts/bomb.xml", FontXmlLimit.bytes)},
        Refusal{"MeshBomb", "meshes/bomb.3ds", tooLarge("meshes/bomb.3ds", MeshLimit.bytes)},
        Refusal{"IconBomb", "icons/bomb_icon.png", tooLarge("icons/bomb_icon.png", IconLimit.bytes)},
        // Small files that declare pictures the engine would allocate whole.
        Refusal{"HugePicture", "images/huge_picture.png",
                notAPng("images/huge_picture.png", ScreenImageLimit.pixels)},
        Refusal{"NotAPng", "images/not_png.png", notAPng("images/not_png.png", ScreenImageLimit.pixels)},
        Refusal{"FontWithAHugePage", "fonts/huge_page.xml", notAPng("fonts/huge_page_0.png", FontPagesLimit.pixels)},
        // Five pages of 512 x 512: the fifth is past what a font's pages may hold together.
        Refusal{"FontWithTooManyPages", "fonts/many_pages.xml",
                notAPng("fonts/page_4.png", FontPagesLimit.pixels - 4 * 512 * 512)}),
    [](const testing::TestParamInfo<Refusal>& info) { return std::string(info.param.name); });

// The checks refuse nothing the game ships: an image, a font with its page,
// a checkmark and the mesh, beside the hostile entries.
TEST(AssetLimits, PassTheGamesOwnAssetsWithoutALine) {
    const DevicePtr device = withHostileArchive();
    testing::internal::CaptureStdout();
    for (const char* path : {"images/good.png", "fonts/good.xml", "icons/good_icon.png", "meshes/good.3ds"}) {
        EXPECT_TRUE(assetReadable(*device->getFileSystem(), path)) << path;
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

// A loose file is measured on the file system; a sparse one costs no disk.
TEST(AssetLimits, RefuseALooseFilePastTheLimitOfItsKind) {
    ScratchDir dir;
    std::filesystem::create_directories("meshes");
    std::ofstream("meshes/plane.3ds").put('\0');
    std::filesystem::resize_file("meshes/plane.3ds", MeshLimit.bytes + 1);
    std::ofstream("meshes/small.3ds").put('\0');
    const DevicePtr device(createDevice(video::EDT_NULL));
    testing::internal::CaptureStdout();
    EXPECT_FALSE(assetReadable(*device->getFileSystem(), "meshes/plane.3ds"));
    EXPECT_TRUE(assetReadable(*device->getFileSystem(), "meshes/small.3ds"));
    EXPECT_TRUE(assetReadable(*device->getFileSystem(), "meshes/missing.3ds")) << "the engine says it is missing";
    EXPECT_EQ(testing::internal::GetCapturedStdout(), tooLarge("meshes/plane.3ds", MeshLimit.bytes));
}

}  // namespace
