#pragma once

#include <memory>

struct _XDisplay;

struct XDisplayCloser {
    void operator()(_XDisplay* display) const;
};

// The game's own connection to the X server, opened once at start-up and
// handed on to whatever needs it.
using XDisplayPtr = std::unique_ptr<_XDisplay, XDisplayCloser>;

// The default display ($DISPLAY); null when there is none. A busy X server
// gets a few more tries. The game's X failure handlers (x_failures.h) are in
// force before the connection makes its first request.
XDisplayPtr openXDisplay();
