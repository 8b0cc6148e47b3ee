// The rules of redrawing only what changed, walked a frame at a time as the
// painter walks them: what each picture takes (a whole frame, the backdrop
// and the controls, or a kept frame), where the backdrop goes back, which
// part of the window is sent, and which frames are kept.
#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <vector>

#include "app/frame_cache.h"

namespace {

const PictureGround Title{1, 800, 600};
const PictureGround Menu{2, 800, 600};
const PictureGround TitleLarger{1, 1024, 768};
const ScreenRect Whole{0, 0, 800, 600};
const ScreenRect WholeLarger{0, 0, 1024, 768};
const ScreenRect Prompt{135, 400, 530, 22};
const ScreenRect Buttons{325, 100, 150, 490};
const ScreenRect ButtonsRingedAtTop{319, 94, 162, 502};
const ScreenRect Nothing{};

struct Frame {
    const char* what;
    PictureGround ground;
    std::optional<int> picture;
    bool repaint;
    // What the plan must be.
    FramePlan::Kind kind;
    bool dropKept;
    ScreenRect restore;  // OverBackdrop
    // Kept: the part copied. Drawn: where the picture differs from the
    // backdrop, then the part sent and the slot it is kept in.
    ScreenRect footprint;
    ScreenRect send;
    int keepIn;
};

const std::vector<Frame> Walk = {
    {"the title's first frame", Title, 0, true, FramePlan::Full, true, Nothing, Nothing, Whole, 0},
    {"the prompt shows", Title, 1, false, FramePlan::OverBackdrop, false, Nothing, Prompt, Prompt, 1},
    {"hidden again: kept", Title, 0, false, FramePlan::Kept, false, Nothing, Nothing, Prompt, -1},
    {"shown again: kept", Title, 1, false, FramePlan::Kept, false, Nothing, Nothing, Prompt, -1},
    {"a picture beyond two is not kept", Title, 7, false, FramePlan::OverBackdrop, false, Prompt, Prompt, Prompt,
     -1},
    {"an expose draws a kept picture whole, kept as it was", Title, 0, true, FramePlan::Full, false, Nothing,
     Nothing, Whole, -1},
    {"the kept copy still serves", Title, 1, false, FramePlan::Kept, false, Nothing, Nothing, Prompt, -1},
    {"another screen starts whole", Menu, std::nullopt, false, FramePlan::Full, true, Nothing, Buttons, Whole, -1},
    {"the ring: both footprints sent", Menu, std::nullopt, false, FramePlan::OverBackdrop, false, Buttons,
     ButtonsRingedAtTop, ButtonsRingedAtTop, -1},
    {"the ring goes: the backdrop back under the old one", Menu, std::nullopt, false, FramePlan::OverBackdrop, false,
     ButtonsRingedAtTop, Buttons, ButtonsRingedAtTop, -1},
    {"back on a screen, its kept frames are gone", Title, 1, false, FramePlan::Full, true, Nothing, Prompt, Whole,
     0},
    {"and kept anew", Title, 0, false, FramePlan::OverBackdrop, false, Prompt, Nothing, Prompt, 1},
    {"a new size starts whole", TitleLarger, 0, false, FramePlan::Full, true, Nothing, Nothing, WholeLarger, 0},
    {"nothing of the old size is kept", TitleLarger, 1, false, FramePlan::OverBackdrop, false, Nothing, Prompt,
     Prompt, 1},
};

TEST(FrameCache, AWalkThroughTitleMenuAndSizes) {
    FrameCache cache;
    for (const Frame& frame : Walk) {
        SCOPED_TRACE(frame.what);
        const FramePlan plan = cache.plan(frame.ground, frame.picture, frame.repaint);
        ASSERT_EQ(plan.kind, frame.kind);
        EXPECT_EQ(plan.dropKept, frame.dropKept);
        if (plan.kind == FramePlan::Kept) {
            EXPECT_EQ(plan.send, frame.send);
            cache.shownKept(plan);
            continue;
        }
        if (plan.kind == FramePlan::OverBackdrop) {
            EXPECT_EQ(plan.restore, frame.restore);
        }
        const ScreenRect whole{0, 0, frame.ground.width, frame.ground.height};
        const FrameCache::Drawn drawn = cache.drawn(plan, frame.ground, frame.picture, frame.footprint, whole);
        EXPECT_EQ(drawn.send, frame.send);
        EXPECT_EQ(drawn.keepIn, frame.keepIn);
    }
}

// After a kept frame is copied, the window shows its footprint, but the
// back buffer still holds the picture drawn last: the next new picture
// restores the backdrop under that one and sends over the kept one's.
TEST(FrameCache, AfterAKeptCopyTheWindowAndTheBackBufferDiffer) {
    FrameCache cache;
    const ScreenRect ring{300, 80, 200, 60};
    cache.drawn(cache.plan(Title, 0, true), Title, 0, Prompt, Whole);
    cache.drawn(cache.plan(Title, 1, false), Title, 1, Nothing, Whole);
    const FramePlan copy = cache.plan(Title, 0, false);
    ASSERT_EQ(copy.kind, FramePlan::Kept);
    cache.shownKept(copy);
    const FramePlan next = cache.plan(Title, std::nullopt, false);
    ASSERT_EQ(next.kind, FramePlan::OverBackdrop);
    EXPECT_EQ(next.restore, Nothing);  // the back buffer holds picture 1, the bare backdrop
    EXPECT_EQ(cache.drawn(next, Title, std::nullopt, ring, Whole).send, boundingBox(Prompt, ring));
}

TEST(ScreenRect, BoundingBoxAndIntersection) {
    const ScreenRect a{10, 20, 30, 40};
    const ScreenRect b{35, 0, 10, 10};
    EXPECT_EQ(boundingBox(a, b), (ScreenRect{10, 0, 35, 60}));
    EXPECT_EQ(boundingBox(a, Nothing), a);
    EXPECT_EQ(boundingBox(Nothing, b), b);
    // Far apart, the box's sides saturate rather than overflow.
    const ScreenRect farLeft{-2000000000, 0, 10, 10};
    const ScreenRect farRight{2000000000, 0, 10, 10};
    EXPECT_EQ(boundingBox(farLeft, farRight), (ScreenRect{-2000000000, 0, std::numeric_limits<int>::max(), 10}));
    EXPECT_EQ(intersect(a, Whole), a);
    EXPECT_EQ(intersect(a, ScreenRect{30, 50, 100, 100}), (ScreenRect{30, 50, 10, 10}));
    EXPECT_TRUE(intersect(a, b).empty());
    EXPECT_TRUE(intersect(ScreenRect{-5, -5, 5, 5}, Whole).empty());
}

}  // namespace
