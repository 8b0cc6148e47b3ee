/*
 * Accepts a window size between the layout minimum and the screen's size, inclusive.
 */
#include "app/window_size.h"

bool isUsableWindowSize(irr::s32 width, irr::s32 height, irr::core::dimension2du screen) {
    return width >= MinWindowWidth && height >= MinWindowHeight && static_cast<irr::u32>(width) <= screen.Width &&
           static_cast<irr::u32>(height) <= screen.Height;
}
