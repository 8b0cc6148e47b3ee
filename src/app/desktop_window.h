#pragma once

#include <irrlicht.h>

#include "app/monitor_refresh.h"

struct _XDisplay;

// The game's window as the desktop sees it, set up right after the engine
// made it: its identity (class, UTF-8 name, icon, pid), a close request a
// window manager can send whenever it started, and full-screen from the
// window manager where the engine could not switch the video mode. It works
// through an X connection of its own, which also notices when another
// program destroys the window. Installs the game's handlers for X errors and
// a lost display (x_failures.h).
class DesktopWindow {
public:
    // Does nothing beyond that when there is no X window: the null driver,
    // or no display.
    DesktopWindow(irr::IrrlichtDevice* device, bool fullscreenAsked);
    ~DesktopWindow();
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;

    // True once the window has been destroyed by another program; logs
    // that once. Cheap enough for every frame.
    bool destroyedFromOutside();
    // What the last destroyedFromOutside() found.
    bool wasDestroyed() const { return destroyed; }

    // False while the window is unmapped (minimised) or fully covered by
    // other windows: nobody would see a frame drawn now. True when there is
    // no window to watch. Up to date as of the last destroyedFromOutside().
    bool isShown() const { return mapped && !obscured; }
    // Waits until this connection has an event (the window shown again, say)
    // or `timeoutMs` have passed; returns at once without a window.
    void waitForEvent(int timeoutMs) const;
    // The refresh rate of the monitor the window is on, in Hz.
    double refreshRate() const { return monitorRate; }

    // The X window, or 0 when there is none.
    unsigned long windowId() const { return window; }

private:
    unsigned long findGameWindow(irr::IrrlichtDevice* device) const;
    void waitForScreenSize(irr::IrrlichtDevice* device) const;
    // Reads the events waiting on this connection; true if one of them said
    // the window was destroyed.
    bool readEvents();

    _XDisplay* display = nullptr;
    unsigned long window = 0;
    bool destroyed = false;
    bool mapped = true;
    bool obscured = false;
    double monitorRate = DefaultRefreshRate;
};
