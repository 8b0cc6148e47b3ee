/*
 * Decides how each picture reaches the window and records what the window and the kept frames then
 * hold. plan() only reads the state; drawn() or shownKept() must follow with that same plan to
 * update it.
 */
#include "app/frame_cache.h"

FramePlan FrameCache::plan(const PictureGround& next, std::optional<int> picture, bool repaint) const {
    FramePlan plan;
    // A first frame or a new screen or size is drawn Full and drops the kept frames; a repaint,
    // below, is Full too but keeps them.
    if (!ground || *ground != next) {
        plan.dropKept = true;
        return plan;
    }
    if (repaint) {
        return plan;
    }
    for (int slot = 0; slot < KeptSlots; ++slot) {
        const KeptFrame& frame = kept[static_cast<std::size_t>(slot)];
        // A picture without a name never matches, not even an empty slot, whose picture is also
        // none.
        if (picture && frame.picture == picture) {
            plan.kind = FramePlan::Kept;
            plan.slot = slot;
            // The window differs from the backdrop inside shownFootprint, the kept frame inside
            // its own, so their union covers every changed pixel.
            plan.send = boundingBox(shownFootprint, frame.footprint);
            return plan;
        }
    }
    plan.kind = FramePlan::OverBackdrop;
    plan.restore = drawnFootprint;
    return plan;
}

FrameCache::Drawn FrameCache::drawn(const FramePlan& plan, const PictureGround& drawnOn, std::optional<int> picture,
                                    const ScreenRect& footprint, const ScreenRect& whole) {
    if (plan.dropKept) {
        kept = {};
    }
    ground = drawnOn;
    Drawn result;
    result.send = plan.kind == FramePlan::Full ? whole : boundingBox(shownFootprint, footprint);
    drawnFootprint = footprint;
    shownFootprint = footprint;
    if (!picture) {
        return result;
    }
    for (int slot = 0; slot < KeptSlots; ++slot) {
        KeptFrame& frame = kept[static_cast<std::size_t>(slot)];
        if (frame.picture == picture) {
            return result;  // already kept: a repaint drew it again
        }
        // Once both slots are full, a new picture is not kept: no slot is ever freed short of a
        // reset or a new ground.
        if (!frame.picture) {
            frame = {picture, footprint};
            result.keepIn = slot;
            return result;
        }
    }
    return result;
}

void FrameCache::shownKept(const FramePlan& plan) {
    if (plan.kind == FramePlan::Kept && plan.slot >= 0 && plan.slot < KeptSlots) {
        shownFootprint = kept[static_cast<std::size_t>(plan.slot)].footprint;
    }
}
