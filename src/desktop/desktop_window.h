#pragma once

#include <irrlicht.h>

#include <memory>

#include "common/window_request.h"
#include "desktop/frame_extents.h"
#include "desktop/game_window.h"
#include "desktop/monitor_refresh.h"
#include "desktop/monitors.h"
#include "desktop/x_display.h"

struct _XDisplay;

// What the game's window is made with.
struct WindowSetup {
    ScreenRect rect;           // place and size, in root window pixels
    WindowRequest request;     // what the settings ask for
    int fullscreenHead = -1;   // the Xinerama head it covers, -1 if unknown
    unsigned long visual = 0;  // X visual id; 0 for the screen's default
    Monitor monitor;           // the game's monitor
    FrameExtents frame;        // the frame `rect` was planned for
};

class FramePresenter;
class WindowPlacement;

// The game's own X window, from its creation to its end: made with
// everything the desktop reads from it (class, names, icon, pid, close
// protocol, size hints, full-screen state) before it is first mapped, then
// shown; the engine draws into it. X delivers the window's input, close
// requests and visibility to this connection, which hands the input and the
// close requests to the engine's device. F11 and Alt+Enter switch between
// full-screen and a window; the window keeps to its monitor as monitors and
// panels change (window_placement.h). Its requests up to the map are checked
// through an XRequestTrap (x_failures.h).
class DesktopWindow : public GameWindow {
public:
    // Owns the display from now on; it closes with the window. Shows the window and waits (2 s at most) for
    // the window manager to place it; isOpen() is false when no window could
    // be made, destroyedFromOutside() true when another program destroyed it
    // meanwhile.
    DesktopWindow(XDisplayPtr display, const WindowSetup& setup);
    ~DesktopWindow() override;
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;

    bool isOpen() const { return window != 0; }
    // The X window, or 0 when there is none.
    unsigned long windowId() const { return window; }
    // The window's size as it is shown, after the window manager's say.
    irr::core::dimension2du size() const { return shownSize; }

    // From now on input and close requests go to `device`; a close request
    // that came before goes to it at once.
    void attach(irr::IrrlichtDevice* device);

    // Reads every event waiting on this connection: input and close requests
    // go to the device, and what the window went through is noted. Logs once
    // when the window has been destroyed by another program. Cheap enough
    // for every frame.
    void readEvents() override;
    // True once the window has been destroyed by another program, as of the
    // last readEvents().
    bool destroyedFromOutside() const override { return destroyed; }
    // Asks the server (a round trip) and reads the events: true while the
    // window still exists.
    bool stillThere();
    // False while the window is unmapped (minimised) or fully covered by
    // other windows: nobody would see a frame drawn now. As of the last
    // readEvents().
    bool isShown() const override { return mapped && !obscured; }
    // True when the desktop lost or never had the window's picture since the
    // last call: it was exposed (uncovered, mapped) or changed its size, so
    // a frame must be drawn even though the game's picture did not change.
    // As of the last readEvents().
    bool takeRepaintRequest() override;
    // Waits until this connection has an event (the window shown again, say),
    // `alsoWakeFd` (if not -1) is readable, or `timeoutMs` have passed (-1:
    // no time limit); sooner when the window manager's answer to a request
    // is due to be checked.
    void waitForEvent(int timeoutMs, int alsoWakeFd = -1) const override;
    // The refresh rate of the monitor the window is on, in Hz.
    double refreshRate() const override { return monitorRate; }
    // Asks the server (round trips): true while keys typed now would reach
    // the window.
    bool hasKeyboardFocus() const override;
    // The server's key repeat, asked when called.
    KeyRepeat keyRepeat() const override;
    // Made on first use, for the window as it is (frame_presenter.h).
    FramePresenter* presenter() override;

private:
    void create(const WindowSetup& setup);
    void show(const WindowSetup& setup);
    // Notes the window gone and logs its one line, once.
    void markDestroyed();
    // True while the window lies exactly on `monitor`.
    bool covers(const ScreenRect& monitor) const;
    void tellEngineTheSize();
    void handle(const union _XEvent& event);
    void repeatOrPost(const union _XEvent& event);
    bool isCloseRequest(const union _XEvent& event) const;
    bool handleDesktopChange(const union _XEvent& event);
    bool handleFullscreenKey(const union _XEvent& event);

    // First, so that it closes last, after everything that uses it.
    XDisplayPtr display;
    unsigned long window = 0;
    unsigned long colormap = 0;
    irr::core::dimension2du shownSize;
    irr::IrrlichtDevice* device = nullptr;
    bool closeRequested = false;
    bool destroyed = false;
    bool mapped = false;
    bool obscured = false;
    bool repaintRequested = false;
    double monitorRate = DefaultRefreshRate;
    std::unique_ptr<WindowPlacement> placement;
    int randrEventBase = -1;
    // The full-screen key held down, whose repeats and release go nowhere.
    unsigned int heldFullscreenKey = 0;
    std::unique_ptr<FramePresenter> framePresenter;
};
