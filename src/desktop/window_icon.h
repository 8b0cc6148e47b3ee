#pragma once

#include <cstddef>

// The game's window icon at these sizes, drawn at build time from the same
// shapes as the desktop entry's icon. The build and the tests read them from
// this line (tools/game_sources.py).
constexpr int WindowIconSizes[] = {16, 32, 48, 128};

// The icon as the window's _NET_WM_ICON holds it: for each size in turn,
// width, height, then one ARGB value per pixel, row by row; each value in a
// long, as Xlib wants 32-bit property data. Compiled in, so that the window
// shows it from its very first map, whatever the resources hold.
extern const unsigned long WindowIconData[];
extern const std::size_t WindowIconDataLength;
