#pragma once

#include <array>
#include <optional>

#include "desktop/screen_rect.h"

// What every picture of one screen at one size is drawn on: the backdrop
// plane with the screen's image. Kept frames and the kept backdrop belong to
// one ground, and go when it changes.
struct PictureGround {
    int screen = -1;
    int width = 0;
    int height = 0;
    bool operator==(const PictureGround& other) const {
        return screen == other.screen && width == other.width && height == other.height;
    }
    bool operator!=(const PictureGround& other) const { return !(*this == other); }
};

// How to bring a picture to the window.
struct FramePlan {
    enum Kind {
        // Draw everything: the plane (kept as the new backdrop), the texts
        // and controls; send the whole frame.
        Full,
        // Put the kept backdrop back where the last drawn picture had more
        // (`restore`), draw the texts and controls over it, and send only
        // what changed.
        OverBackdrop,
        // Copy `send` of the frame kept in `slot` to the window; nothing is
        // drawn.
        Kept
    };
    Kind kind = Full;
    // Full: the kept frames belong to another ground and go.
    bool dropKept = false;
    ScreenRect restore;
    int slot = -1;
    ScreenRect send;
};

// The rules of redrawing only what changed, as a pure bookkeeping of
// rectangles. Every picture of a ground is its backdrop with something over
// it; where a picture differs from the backdrop is its footprint. Two
// pictures of a ground then differ only inside their two footprints, so
// that is all a change of picture sends. A picture a screen names (the
// title's prompt shown or hidden) is kept whole, at most KeptSlots of a
// ground, and comes back by a copy. The window losing its picture (an
// expose) and the first frame of a ground are drawn in full.
class FrameCache {
public:
    static constexpr int KeptSlots = 2;

    // The plan for `picture` (a screen's name for it; none for one not worth
    // keeping) on `ground`. `repaint`: the window lost what it showed.
    FramePlan plan(const PictureGround& ground, std::optional<int> picture, bool repaint) const;

    // What follows a drawn plan (Full or OverBackdrop).
    struct Drawn {
        ScreenRect send;  // the part of the window to send
        int keepIn = -1;  // the slot to keep the whole frame in, or -1
    };
    // `plan` was drawn: the picture differs from the backdrop inside
    // `footprint`; `whole` is the frame.
    Drawn drawn(const FramePlan& plan, const PictureGround& ground, std::optional<int> picture,
                const ScreenRect& footprint, const ScreenRect& whole);
    // The Kept `plan` was shown.
    void shownKept(const FramePlan& plan);
    // Forgets everything: the next picture is drawn in full.
    void reset() { *this = FrameCache(); }

private:
    struct KeptFrame {
        std::optional<int> picture;
        ScreenRect footprint;
    };

    std::optional<PictureGround> ground;
    // Where the picture last drawn, and the one in the window, differ from
    // the backdrop.
    ScreenRect drawnFootprint;
    ScreenRect shownFootprint;
    std::array<KeptFrame, KeptSlots> kept{};
};
