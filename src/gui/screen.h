#pragma once

#include <irrlicht.h>

#include <optional>

#include "gui/screen_state.h"

class Stage;

// What an input or a timer asks of the game beyond the screen itself.
struct Reaction {
    // The event is the screen's: the engine passes it on to nobody else.
    bool consumed = false;
    // The screen to go to.
    std::optional<ScreenState> next;
    // The music to sound (true) or be silent (false).
    std::optional<bool> musicOn;
    // The game ends.
    bool exit = false;
};

// One screen of the game, a room of its own: its controls and what it does
// with input, the image on the backdrop behind it, the order the keyboard
// walks its controls in, its timer, and where its controls stand for a
// layout. Its controls are made the first time it is laid out, hidden; from
// then on a new layout only moves them, and entering and leaving the screen
// only shows and hides them. What the player did on a screen (a tick, the
// focus) is held by its controls and so outlives any layout.
class Screen {
public:
    virtual ~Screen() = default;

    // The image the backdrop shows behind this screen (a path in the
    // resources; screen_images.h).
    virtual const char* image() const = 0;
    // Whether the controls (the GUI) are drawn over the scene.
    virtual bool drawsControls() const { return true; }
    // A name for the picture the screen shows now, for a screen whose
    // picture is one of a few that come back (the title's prompt shown or
    // hidden), so that a frame already drawn is shown again instead of
    // drawn: every picture with the name looks the same, pixel for pixel.
    // Nothing for a picture not worth keeping.
    virtual std::optional<int> keptPicture() const { return std::nullopt; }

    // Makes its controls, hidden, or moves them, for `stage`'s layout.
    virtual void layOut(const Stage& stage) = 0;
    // The player arrives at `now` (the engine's real time, in milliseconds);
    // the screen shows its controls and starts its timer, if it has one.
    virtual void enter(irr::u32 now) = 0;
    // The player leaves: its controls hide and its timer stops.
    virtual void leave() = 0;

    // Input while the screen is shown.
    virtual Reaction onEvent(const irr::SEvent& event) = 0;
    // Milliseconds from `now` until its timer fires (0 when it is due), or
    // nothing while no timer runs.
    virtual std::optional<irr::u32> msUntilTimer(irr::u32 /*now*/) const { return std::nullopt; }
    // Its timer fired at `now`. The picture changes.
    virtual Reaction onTimer(irr::u32 /*now*/) { return {}; }
};
