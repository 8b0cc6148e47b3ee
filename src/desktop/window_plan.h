#pragma once

#include "desktop/monitors.h"

// Where the game's window opens: full-screen on the whole monitor; in a
// window, the size asked for, no larger than the monitor's work area and
// centred in it. Sizes of 0 or less mean "as large as the work area".
ScreenRect planWindow(bool fullscreen, int width, int height, const ScreenRect& monitor,
                      const ScreenRect& workArea);
