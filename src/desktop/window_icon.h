#pragma once

#include <irrlicht.h>

#include <vector>

// The game's window icon, drawn at build time from the same shapes as the
// desktop entry's icon and packed into resources.zip at these sizes. The
// build and the tests read them from this line (tools/game_sources.py).
constexpr irr::u32 WindowIconSizes[] = {16, 32, 48, 128};

// Path of the icon of `size` pixels in the game's file system.
irr::io::path windowIconPath(irr::u32 size);

// Appends `image` in the layout of the _NET_WM_ICON property: width, height,
// then one ARGB value per pixel, row by row. Each value takes a long, as
// Xlib wants 32-bit property data.
void appendNetWmIcon(const irr::video::IImage& image, std::vector<unsigned long>& data);

// Every icon size that `driver` can load, packed one after the other;
// empty when none can (the archive is missing, say).
std::vector<unsigned long> loadNetWmIcon(irr::video::IVideoDriver& driver, irr::io::IFileSystem& files);
