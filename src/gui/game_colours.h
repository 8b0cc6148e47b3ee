#pragma once

#include <SColor.h>

// The yellow of the title prompt, which also rings the control the keyboard
// has focused: the one thing on a screen that says "press here".
const irr::video::SColor PromptYellow(0xffffff00);
