#pragma once

#include <irrlicht.h>

// Size of the default X screen as the X server reports it, or 0 x 0 when no
// X display can be opened.
irr::core::dimension2du queryXScreenSize();
