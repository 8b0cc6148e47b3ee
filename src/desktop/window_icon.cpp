/*
 * Builds the window's _NET_WM_ICON data from icon files read at run time: for each listed size
 * whose file is readable and loads, its width, height and pixels are appended in turn. Sizes that
 * fail are skipped, so the result can be empty.
 */
#include "desktop/window_icon.h"

#include <string>

#include "common/asset_file.h"

using namespace irr;

io::path windowIconPath(u32 size) { return io::path(("icons/app_icon_" + std::to_string(size) + ".png").c_str()); }

void appendNetWmIcon(const video::IImage& image, std::vector<unsigned long>& data) {
    const core::dimension2du size = image.getDimension();
    data.push_back(size.Width);
    data.push_back(size.Height);
    for (u32 y = 0; y < size.Height; ++y) {
        for (u32 x = 0; x < size.Width; ++x) {
            // SColor's color field holds the pixel as one ARGB value.
            data.push_back(image.getPixel(x, y).color);
        }
    }
}

std::vector<unsigned long> loadNetWmIcon(video::IVideoDriver& driver, io::IFileSystem& files) {
    std::vector<unsigned long> data;
    for (const u32 size : WindowIconSizes) {
        const io::path path = windowIconPath(size);
        video::IImage* image = assetReadable(files, path) ? driver.createImageFromFile(path) : nullptr;
        if (image) {
            appendNetWmIcon(*image, data);
            // Images from createImageFromFile are owned by the caller and must be dropped.
            image->drop();
        }
    }
    return data;
}
