/*
 * Turns the settings' mode and sides into a WindowRequest, and gives the windowed size that a
 * full-screen start falls back to.
 */
#include "common/window_request.h"

#include <algorithm>

#include "common/window_size.h"

namespace {

const int DefaultWindowWidth = 1280;
const int DefaultWindowHeight = 720;

// Asked 300 with smallest 520 gives 520; asked 0 or -5 gives 0, meaning not given.
int side(int asked, int smallest) { return asked <= 0 ? 0 : std::max(asked, smallest); }

}  // namespace

WindowRequest windowRequest(bool fullscreen, int width, int height) {
    WindowRequest request;
    request.fullscreen = fullscreen;
    request.width = side(width, MinWindowWidth);
    request.height = side(height, MinWindowHeight);
    // Compares against the asked side clamped at 0, so a side not given never counts as raised; a
    // width of 300 becomes 520 and sets raised.
    request.raised = request.width != std::max(width, 0) || request.height != std::max(height, 0);
    return request;
}

WindowRequest windowAfterFullscreenStart(const WindowRequest& request) {
    WindowRequest window = request;
    window.fullscreen = false;
    if (!request.sizeGiven()) {
        window.width = DefaultWindowWidth;
        window.height = DefaultWindowHeight;
    }
    return window;
}
