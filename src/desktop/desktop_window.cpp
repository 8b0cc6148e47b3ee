#include "desktop/desktop_window.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>

#include <chrono>

#include "common/game_title.h"
#include "common/log.h"
#include "desktop/frame_presenter.h"
#include "desktop/keyboard_focus.h"
#include "desktop/monitor_watch.h"
#include "desktop/window_placement.h"
#include "desktop/x_failures.h"
#include "desktop/x_input.h"
#include "desktop/property_reads.h"
#include "desktop/window_manager_requests.h"
#include "desktop/window_properties.h"

using namespace irr;

namespace {

// How long the game waits for the window manager to show and place its
// window at start-up.
const auto SetupTimeout = std::chrono::seconds(2);

// The clear colour of the game's frames, so that nothing flashes in another
// colour before the first frame.
const unsigned long BackgroundPixel = 0x3F3F3F;

// Exposure: without a compositor, a part uncovered by another window is
// lost until the game draws it again.
// Property changes: the window manager's own full-screen toggle.
const long WindowEvents = StructureNotifyMask | VisibilityChangeMask | ExposureMask | FocusChangeMask |
                          PropertyChangeMask | KeyPressMask | KeyReleaseMask | ButtonPressMask | ButtonReleaseMask |
                          PointerMotionMask;

struct VisualChoice {
    Visual* visual;
    int depth;
};

VisualChoice visualFor(Display* display, unsigned long id) {
    const int screen = DefaultScreen(display);
    VisualChoice choice{DefaultVisual(display, screen), DefaultDepth(display, screen)};
    if (!id) {
        return choice;
    }
    XVisualInfo wanted{};
    wanted.visualid = id;
    wanted.screen = screen;
    int count = 0;
    XVisualInfo* found = XGetVisualInfo(display, VisualIDMask | VisualScreenMask, &wanted, &count);
    if (found && count > 0) {
        choice = {found[0].visual, found[0].depth};
    }
    if (found) {
        XFree(found);
    }
    return choice;
}

}  // namespace

DesktopWindow::DesktopWindow(XDisplayPtr connection, const WindowSetup& setup) : display(std::move(connection)) {
    if (!display) {
        return;
    }
    create(setup);
    if (!window || destroyed) {
        return;
    }
    // A held key then repeats presses only, with one release at the end: a
    // repeat's release cannot be taken for the player letting go, however
    // its press arrives.
    XkbSetDetectableAutoRepeat(display.get(), True, nullptr);
    placement = std::make_unique<WindowPlacement>(display.get(), window, setup.monitor, setup.request, setup.rect,
                                                  setup.frame);
    show(setup);
    placement->settle();
    randrEventBase = watchDesktopChanges(display.get());
    monitorRate = monitorRefreshRate(display.get(), window);
}

// The connection closes after this, with the display pointer's own end.
DesktopWindow::~DesktopWindow() {
    if (!display) {
        return;
    }
    if (window && !destroyed) {
        XDestroyWindow(display.get(), window);
    }
    if (colormap) {
        XFreeColormap(display.get(), colormap);
    }
}

// Everything up to the map is checked: a window that cannot be made, or not
// with its properties, is no window (a visual the server refuses, a size it
// cannot have). One that another program destroyed meanwhile (it can find
// the window by its name) is a window lost.
void DesktopWindow::create(const WindowSetup& setup) {
    const Window root = DefaultRootWindow(display.get());
    const VisualChoice visual = visualFor(display.get(), setup.visual);
    XRequestTrap trap(display.get());
    XSetWindowAttributes attributes{};
    colormap = XCreateColormap(display.get(), root, visual.visual, AllocNone);
    attributes.colormap = colormap;
    attributes.border_pixel = 0;
    attributes.background_pixel = BackgroundPixel;
    attributes.event_mask = WindowEvents;
    window = XCreateWindow(display.get(), root, setup.rect.x, setup.rect.y, static_cast<unsigned>(setup.rect.width),
                           static_cast<unsigned>(setup.rect.height), 0, visual.depth, InputOutput, visual.visual,
                           CWColormap | CWBorderPixel | CWBackPixel | CWEventMask, &attributes);
    if (!window) {
        return;
    }
    // From its first request on, a connection lost is a display lost under
    // the game's window, not a window that could not be opened.
    watchGameWindow(window);
    // Until a window manager says otherwise.
    shownSize = core::dimension2du(static_cast<u32>(setup.rect.width), static_cast<u32>(setup.rect.height));
    XStoreName(display.get(), window, GameTitle);
    setWindowIdentity(display.get(), window);
    setDeleteWindowProtocol(display.get(), window);
    // Full-screen too is mapped with its size fixed: i3 floats such a window
    // instead of tiling it. Its hints are freed once it is shown.
    setPlaceAndFixedSize(display.get(), window, setup.rect);
    if (setup.request.fullscreen) {
        setFullscreenState(display.get(), window);
    } else {
        setNoMaximize(display.get(), window);
    }
    if (!trap.failed()) {
        return;
    }
    // The window's DestroyNotify is queued if it ever existed.
    XEvent event;
    if (XCheckTypedWindowEvent(display.get(), window, DestroyNotify, &event)) {
        markDestroyed();
        return;
    }
    // Whatever of it was made goes with the connection, closed as the game
    // ends.
    window = 0;
    watchGameWindow(0);
}

// The engine is made at the size the window has when shown: the window
// manager has had its say by then (full-screen, or a placement that keeps
// the fixed size).
void DesktopWindow::show(const WindowSetup& setup) {
    XMapWindow(display.get(), window);
    XSync(display.get(), False);
    const auto deadline = std::chrono::steady_clock::now() + SetupTimeout;
    const auto waitUntil = [&](auto done) {
        while (!done() && !destroyed && std::chrono::steady_clock::now() < deadline) {
            waitForEvent(10);
            readEvents();
        }
    };
    waitUntil([&] { return mapped; });
    if (destroyed) {
        return;
    }
    if (setup.request.fullscreen && windowManagerRuns(display.get())) {
        if (setup.fullscreenHead >= 0) {
            requestFullscreenMonitor(display.get(), window, setup.fullscreenHead);
            XSync(display.get(), False);
        }
        // The state the window was mapped with is enough for a window manager
        // that keeps it. One that dropped it is asked again; asking one that
        // kept it only misleads it (weston's then leaves the window under its
        // panel).
        const auto askAgain = std::chrono::steady_clock::now() + SetupTimeout / 2;
        waitUntil([&] { return covers(setup.rect) || std::chrono::steady_clock::now() > askAgain; });
        if (!covers(setup.rect) && !hasFullscreenState(display.get(), window)) {
            requestFullscreen(display.get(), window);
            XSync(display.get(), False);
        }
        waitUntil([&] { return covers(setup.rect); });
    }
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display.get(), window, &attributes)) {
        shownSize = core::dimension2du(static_cast<u32>(attributes.width), static_cast<u32>(attributes.height));
    }
}

bool DesktopWindow::covers(const ScreenRect& monitor) const {
    return windowOnRoot(display.get(), window).client == monitor;
}

void DesktopWindow::attach(IrrlichtDevice* engine) {
    device = engine;
    if (device && closeRequested) {
        device->closeDevice();
    }
}

void DesktopWindow::readEvents() {
    while (window && !destroyed && XPending(display.get()) > 0) {
        XEvent event;
        XNextEvent(display.get(), &event);
        handle(event);
    }
    if (window && gameWindowFailed()) {
        markDestroyed();
    }
    if (placement && !destroyed) {
        placement->checkAnswer();
    }
}

bool DesktopWindow::stillThere() {
    if (window && !destroyed) {
        XSync(display.get(), False);
        readEvents();
    }
    return window && !destroyed;
}

void DesktopWindow::markDestroyed() {
    if (destroyed) {
        return;
    }
    destroyed = true;
    noteGameWindowGone();
    logMessage("The game window was destroyed by another program; the game ends");
}

void DesktopWindow::handle(const XEvent& event) {
    if (handleDesktopChange(event) || event.xany.window != window || handleFullscreenKey(event)) {
        return;
    }
    switch (event.type) {
    case DestroyNotify:
        markDestroyed();
        break;
    case UnmapNotify:
        mapped = false;
        break;
    case MapNotify:
        mapped = true;
        repaintRequested = true;
        break;
    case VisibilityNotify:
        obscured = event.xvisibility.state == VisibilityFullyObscured;
        repaintRequested = true;
        break;
    case Expose:
        repaintRequested = true;
        break;
    case ConfigureNotify: {
        const core::dimension2du size(static_cast<u32>(event.xconfigure.width),
                                      static_cast<u32>(event.xconfigure.height));
        if (size != shownSize) {
            shownSize = size;
            repaintRequested = true;
            tellEngineTheSize();
        }
        placement->followConfigure();
        break;
    }
    case PropertyNotify:
        if (event.xproperty.atom == XInternAtom(display.get(), "_NET_WM_STATE", False)) {
            placement->followState();
        } else if (event.xproperty.atom == XInternAtom(display.get(), "_NET_FRAME_EXTENTS", False)) {
            placement->followFrame();
        }
        break;
    case ClientMessage:
        if (isCloseRequest(event)) {
            closeRequested = true;
            attach(device);
        }
        break;
    default:
        repeatOrPost(event);
        break;
    }
}

// Monitors or panels changed: the window keeps to its monitor.
bool DesktopWindow::handleDesktopChange(const XEvent& event) {
    const bool monitorsChanged = isMonitorChange(event, randrEventBase);
    if (!monitorsChanged && !isWorkAreaChange(display.get(), event)) {
        return false;
    }
    placement->followDesktop(monitorsChanged);
    monitorRate = monitorRefreshRate(display.get(), window);
    return true;
}

// Held, the key repeats presses only (detectable auto-repeat): the first
// switches, and the rest go nowhere.
bool DesktopWindow::handleFullscreenKey(const XEvent& event) {
    if (event.type != KeyPress && event.type != KeyRelease) {
        return false;
    }
    const bool fullscreenKey = isFullscreenKey(event);
    const bool held = event.xkey.keycode == heldFullscreenKey;
    if (event.type == KeyPress && fullscreenKey && !held) {
        heldFullscreenKey = event.xkey.keycode;
        placement->toggle();
        return true;
    }
    if (event.type == KeyRelease && held) {
        heldFullscreenKey = 0;
        return true;
    }
    return event.type == KeyPress && held;
}

// The engine reads the window's size once, and learns a new one only from a
// ConfigureNotify on its own connection. It does listen for that on the
// hidden child window it made inside ours: resizing the child to match tells
// it, and it remakes its image and calls the driver's OnResize itself. The
// sync makes sure the engine's connection has the event before the game asks
// the device for its next turn.
void DesktopWindow::tellEngineTheSize() {
    Window root = None;
    Window parent = None;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!device || !XQueryTree(display.get(), window, &root, &parent, &children, &count)) {
        return;
    }
    for (unsigned int i = 0; i < count; ++i) {
        XResizeWindow(display.get(), children[i], shownSize.Width, shownSize.Height);
    }
    if (children) {
        XFree(children);
    }
    XSync(display.get(), False);
}

bool DesktopWindow::isCloseRequest(const XEvent& event) const {
    return event.xclient.message_type == XInternAtom(display.get(), "WM_PROTOCOLS", False) &&
           event.xclient.format == 32 &&
           static_cast<Atom>(event.xclient.data.l[0]) == XInternAtom(display.get(), "WM_DELETE_WINDOW", False);
}

// Where the server cannot leave out a held key's repeated releases, X sends
// release and press pairs with the same time: the release is dropped, so
// that the game sees one long press, as it does from the engine's own window.
void DesktopWindow::repeatOrPost(const XEvent& event) {
    if (!device) {
        return;
    }
    if (event.type == KeyRelease && XEventsQueued(display.get(), QueuedAfterReading) > 0) {
        XEvent next;
        XPeekEvent(display.get(), &next);
        if (next.type == KeyPress && next.xkey.keycode == event.xkey.keycode && next.xkey.time == event.xkey.time) {
            return;
        }
    }
    SEvent input;
    if (translateXInput(event, input)) {
        device->postEventFromUser(input);
    }
}

bool DesktopWindow::takeRepaintRequest() {
    const bool requested = repaintRequested;
    repaintRequested = false;
    return requested;
}

void DesktopWindow::waitForEvent(int timeoutMs, int alsoWakeFd) const {
    // XPending also sends what is still queued for the server, so nothing
    // the game asked for waits in the buffer while the game sleeps.
    if (!window || XPending(display.get()) > 0) {
        return;
    }
    const int answerDue = placement ? placement->msUntilCheck() : -1;
    if (answerDue >= 0 && (timeoutMs < 0 || answerDue < timeoutMs)) {
        timeoutMs = answerDue;
    }
    pollfd watched[2] = {{ConnectionNumber(display.get()), POLLIN, 0}, {alsoWakeFd, POLLIN, 0}};
    poll(watched, alsoWakeFd >= 0 ? 2 : 1, timeoutMs);
}

bool DesktopWindow::hasKeyboardFocus() const {
    return window && !destroyed && ::hasKeyboardFocus(display.get(), window);
}

KeyRepeat DesktopWindow::keyRepeat() const { return display ? keyboardRepeat(display.get()) : KeyRepeat{}; }

FramePresenter* DesktopWindow::presenter() {
    if (!framePresenter && window && !destroyed) {
        framePresenter = std::make_unique<FramePresenter>(display.get(), window);
    }
    return framePresenter.get();
}
