#pragma once

#include "common/window_request.h"
#include "desktop/frame_extents.h"
#include "desktop/monitors.h"

// Where the game's window opens: full-screen on the whole monitor; in a
// window, the size asked for, shrunk as a whole (keeping its shape) to fit
// the monitor's work area with the window manager's `frame` around it, the
// frame centred in the work area. A side of 0 or less means "as large as
// fits". Never smaller than the
// smallest window (common/window_size.h), even where the monitor or the room
// left by the frame is smaller: such a window starts at the room's corner.
// The place is that of the frame's top left corner, as a window manager
// places a window asking for it.
ScreenRect planWindow(const WindowRequest& request, const ScreenRect& monitor, const ScreenRect& workArea,
                      const FrameExtents& frame = {});
