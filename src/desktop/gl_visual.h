#pragma once

struct _XDisplay;

// The X visual the engine's OpenGL renderer will draw with on the default
// screen: the first GLX frame buffer configuration for the engine's default
// device settings (RGBA, 16-bit depth buffer, double buffered, no stencil,
// no multisampling). A window the engine draws into must have this visual.
// 0 when GLX is missing or offers no such configuration.
unsigned long engineGlVisual(_XDisplay* display);
