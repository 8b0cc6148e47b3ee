#pragma once

// What the settings ask of the game's window, decided once and handed as it
// is to the desktop, which only fits it to the room a monitor leaves.
struct WindowRequest {
    bool fullscreen = true;
    // The window's size in windowed play, in pixels; a side of 0 is as large
    // as the room allows.
    int width = 0;
    int height = 0;
    // A side asked below the smallest window was raised to it.
    bool raised = false;

    bool sizeGiven() const { return width > 0 || height > 0; }
    bool operator==(const WindowRequest& o) const {
        return fullscreen == o.fullscreen && width == o.width && height == o.height && raised == o.raised;
    }
};

// The settings' mode and sides as a request: a side of 0 or less is not
// given (0); a side below the smallest window (window_size.h) is raised to
// it. A size too large for the room is kept: the desktop shrinks it as a
// whole, keeping the shape asked for.
WindowRequest windowRequest(bool fullscreen, int width, int height);

// The window that a game started full-screen opens when it leaves
// full-screen: the size asked for, or 1280 x 720 when none is given (a
// window filling the room would look like full-screen still).
WindowRequest windowAfterFullscreenStart(const WindowRequest& request);
