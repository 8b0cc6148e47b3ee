#pragma once

// The full-screen flag to create the engine's device with, when the player
// asked for full-screen or not. Off on XWayland: there the engine's video
// mode switch is only emulated and leaves an override-redirect window that
// the compositor stacks under its panel and (weston) shows only once the
// pointer moves; the game asks the compositor for full-screen instead (see
// DesktopWindow). Elsewhere the engine decides, as before.
bool engineFullscreen(bool fullscreenAsked);

// True when the default X display is an XWayland server: its RandR outputs
// are named XWAYLAND0, XWAYLAND1, ... False with no display.
bool displayIsXWayland();
