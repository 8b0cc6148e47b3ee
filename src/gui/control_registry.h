#pragma once

#include <irrlicht.h>

// Every control of every screen by its GUI id. The first control entered
// under an id stays; a later one under the same id is ignored.
using ControlRegistry = irr::core::map<irr::s32, irr::gui::IGUIElement*>;
