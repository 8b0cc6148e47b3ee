#pragma once

#include <irrlicht.h>

// Size of the default X screen as the X server reports it, or 0 x 0 when no
// X display can be opened.
irr::core::dimension2du queryXScreenSize();

// While one is alive, an X protocol error is logged and the process goes on;
// Xlib's own handler would end it with status 1. A GL driver that cannot set
// up a context under this X server raises one inside the engine's device
// creation, and the game must then fall back to the software renderer.
class XErrorsLogged {
public:
    XErrorsLogged();
    ~XErrorsLogged();
    XErrorsLogged(const XErrorsLogged&) = delete;
    XErrorsLogged& operator=(const XErrorsLogged&) = delete;

private:
    void* previous;
};
