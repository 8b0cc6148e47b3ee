// The GUI controller on the null device: fonts by display class, the skin,
// the registry, the layout of every control and what each screen shows.
#include "screen_gui.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "control_layout.h"
#include "display_class.h"
#include "display_geometry.h"
#include "gui_ids.h"
#include "null_game.h"
#include "sheet_texts.h"

using namespace irr;

namespace {

const s32 MenuIds[] = {GuiIdStart, GuiIdResume, GuiIdOptions, GuiIdExit};
const s32 OptionsIds[] = {GuiIdMusicOn, GuiIdDone};
const s32 PointIds[] = {GuiIdAgilityMinus, GuiIdAgilityPlus, GuiIdBrainsMinus, GuiIdBrainsPlus,
                        GuiIdBrawnMinus,   GuiIdBrawnPlus,   GuiIdStaminaMinus, GuiIdStaminaPlus};

// Which groups of controls are visible.
struct Shown {
    bool prompt, menu, options, sheet;
    bool operator==(const Shown& o) const {
        return prompt == o.prompt && menu == o.menu && options == o.options && sheet == o.sheet;
    }
};

std::ostream& operator<<(std::ostream& out, const Shown& s) {
    return out << "prompt " << s.prompt << " menu " << s.menu << " options " << s.options << " sheet " << s.sheet;
}

// Every element of a group must agree, or the group counts as broken.
template <typename Range, typename IsVisible>
bool allOrNothing(const Range& range, IsVisible isVisible, bool& consistent) {
    const bool first = isVisible(*std::begin(range));
    for (const auto& item : range) {
        consistent = consistent && isVisible(item) == first;
    }
    return first;
}

Shown shownGroups(const ScreenGui& gui) {
    bool consistent = true;
    const auto element = [&](s32 id) { return gui.getElement(id)->isVisible(); };
    const auto node = [](scene::ITextSceneNode* n) { return n->isVisible(); };
    Shown shown{};
    shown.prompt = gui.getPromptText()->isVisible();
    shown.menu = allOrNothing(MenuIds, element, consistent);
    shown.options = allOrNothing(OptionsIds, element, consistent);
    const bool buttons = allOrNothing(PointIds, element, consistent);
    const bool values = allOrNothing(gui.getSheetValueNodes(), node, consistent);
    const bool labels = allOrNothing(gui.getSheetLabelNodes(), node, consistent);
    EXPECT_TRUE(consistent && buttons == values && values == labels) << "a group is partly visible";
    shown.sheet = buttons;
    return shown;
}

constexpr Shown Nothing{false, false, false, false};
constexpr Shown MenuOnly{false, true, false, false};
constexpr Shown OptionsOnly{false, false, true, false};
constexpr Shown SheetOnly{false, false, false, true};

TEST(ScreenGuiDisplay, ClassPicksFontCheckmarkAndCheckboxWidth) {
    struct Case {
        s32 width, height;
        DisplayClass expected;
    } const cases[] = {{1024, 768, DisplaySmall},    {1152, 864, DisplayMedium}, {1358, 1358, DisplayMedium},
                       {1366, 768, DisplayMedium},   {1680, 1050, DisplayLarge}, {1920, 1080, DisplayLarge}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        NullGame game(c.width, c.height);
        ScreenGui& gui = game.gui();
        gui::IGUIEnvironment* env = game.device()->getGUIEnvironment();
        EXPECT_EQ(gui.getDisplayClass(), c.expected);
        EXPECT_EQ(gui.getFont(), env->getFont(FontPaths[c.expected]));
        EXPECT_NE(gui.getFont(), env->getBuiltInFont());
        gui::IGUISkin* skin = env->getSkin();
        EXPECT_EQ(skin->getFont(), gui.getFont());
        EXPECT_EQ(skin->getSize(gui::EGDS_CHECK_BOX_WIDTH), c.width / 32);
        const u32 tick = skin->getIcon(gui::EGDI_CHECK_BOX_CHECKED);
        gui::IGUISpriteBank* bank = skin->getSpriteBank();
        ASSERT_LT(tick, bank->getSprites().size());
        const u32 textureNumber = bank->getSprites()[tick].Frames[0].textureNumber;
        EXPECT_EQ(bank->getTexture(textureNumber), game.texture(CheckmarkPaths[c.expected]));
        EXPECT_EQ(skin->getColor(gui::EGDC_GRAY_TEXT), video::SColor(0xff7f7f7f));
        EXPECT_EQ(skin->getColor(gui::EGDC_3D_SHADOW), video::SColor(0xff272729));
    }
}

// Missing fonts fall back to the engine's own font, measured like any other;
// a missing checkmark leaves the skin's own tick.
TEST(ScreenGuiDisplay, MissingFontAndCheckmarkFallBack) {
    const u32 defaultTick = [] {
        NullGame game(1024, 768, "icons");
        return game.device()->getGUIEnvironment()->getSkin()->getIcon(gui::EGDI_CHECK_BOX_CHECKED);
    }();
    NullGame withTicks(1024, 768);
    EXPECT_NE(withTicks.device()->getGUIEnvironment()->getSkin()->getIcon(gui::EGDI_CHECK_BOX_CHECKED), defaultTick);

    NullGame game(1024, 768, "fonts");
    ScreenGui& gui = game.gui();
    gui::IGUIFont* builtIn = game.device()->getGUIEnvironment()->getBuiltInFont();
    EXPECT_EQ(gui.getFont(), builtIn);
    const core::dimension2du letterX = builtIn->getDimension(L"X");
    EXPECT_EQ(gui.getElement(GuiIdStart)->getAbsolutePosition().getSize(),
              controlRect(letterX, core::position2di(0, 0)).getSize());
    gui.showState(ScreenCharacterSheet);
    EXPECT_EQ(shownGroups(gui), SheetOnly);
}

TEST(ScreenGuiRegistry, HoldsEveryControlUnderItsIdAndShowsNothingYet) {
    NullGame game(1280, 720);
    ScreenGui& gui = game.gui();
    EXPECT_EQ(gui.registeredIdCount(), 14u);
    for (s32 id : {GuiIdStart, GuiIdResume, GuiIdOptions, GuiIdExit, GuiIdDone, GuiIdMusicOn}) {
        ASSERT_NE(gui.getElement(id), nullptr) << id;
        EXPECT_EQ(gui.getElement(id)->getID(), id);
    }
    for (s32 id : PointIds) {
        ASSERT_NE(gui.getElement(id), nullptr) << id;
        EXPECT_EQ(gui.getElement(id)->getID(), id);
        EXPECT_STREQ(gui.getElement(id)->getText(), id % 2 ? L"+" : L"-");
    }
    EXPECT_EQ(gui.getElement(GuiIdMusicOn)->getType(), gui::EGUIET_CHECK_BOX);
    EXPECT_EQ(gui.getElement(12345), nullptr);
    EXPECT_EQ(shownGroups(gui), Nothing);
}

class ScreenGuiLayout : public testing::TestWithParam<core::dimension2di> {};

// Every control centres on its anchor as the camera projects it, sized from "X".
TEST_P(ScreenGuiLayout, ControlsCentreOnTheirProjectedAnchors) {
    const s32 width = GetParam().Width;
    const s32 height = GetParam().Height;
    NullGame game(width, height);
    ScreenGui& gui = game.gui();
    const core::dimension2du letterX = gui.getFont()->getDimension(L"X");
    const f32 textZ = TextPlaneDistance + textDepthForWindow(width, height);
    const auto expectNear = [](const core::recti& actual, const core::recti& expected) {
        EXPECT_EQ(actual.getSize(), expected.getSize());
        EXPECT_LE(std::abs(actual.UpperLeftCorner.X - expected.UpperLeftCorner.X), 1) << "left";
        EXPECT_LE(std::abs(actual.UpperLeftCorner.Y - expected.UpperLeftCorner.Y), 1) << "top";
    };
    const auto anchor = [&](f32 x, f32 y) {
        const core::position2df p = projectedPoint(core::vector3df(x, y, textZ), width, height);
        return core::position2di(static_cast<s32>(std::lround(p.X)), static_cast<s32>(std::lround(p.Y)));
    };

    const struct {
        s32 id;
        f32 y;
    } controls[] = {{GuiIdStart, 240}, {GuiIdResume, 80}, {GuiIdOptions, -80}, {GuiIdExit, -240}, {GuiIdDone, -320}};
    for (const auto& control : controls) {
        SCOPED_TRACE(control.id);
        expectNear(gui.getElement(control.id)->getAbsolutePosition(), controlRect(letterX, anchor(0, control.y)));
    }

    // The checkbox keeps its height and centre, widened to show its caption.
    const core::recti box = gui.getElement(GuiIdMusicOn)->getAbsolutePosition();
    const core::recti rule = controlRect(letterX, anchor(0, 0));
    EXPECT_EQ(box.getHeight(), rule.getHeight());
    EXPECT_LE(std::abs(box.getCenter().X - rule.getCenter().X), 1);
    EXPECT_GE(box.getWidth(), rule.getWidth());
    EXPECT_GE(box.getWidth(), width / 32 + static_cast<s32>(gui.getFont()->getDimension(L"Music On").Width));

    const struct {
        s32 minusId;
        f32 y;
    } rows[] = {{GuiIdBrawnMinus, 520}, {GuiIdAgilityMinus, 440}, {GuiIdBrainsMinus, 360}, {GuiIdStaminaMinus, 280}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.minusId);
        const PointButtonRects expected = pointButtonRects(letterX, anchor(-500, row.y));
        expectNear(gui.getElement(row.minusId + 1)->getAbsolutePosition(), expected.plus);
        expectNear(gui.getElement(row.minusId)->getAbsolutePosition(), expected.minus);
    }
}

INSTANTIATE_TEST_SUITE_P(TwoDisplayClasses, ScreenGuiLayout,
                         testing::Values(core::dimension2di(1920, 1200), core::dimension2di(1024, 768),
                                         core::dimension2di(1366, 768)));

TEST(ScreenGuiStates, EachStateShowsExactlyItsControls) {
    NullGame game(1920, 1200);
    ScreenGui& gui = game.gui();
    for (ScreenState ignored : {ScreenSplash, ScreenTitle, ScreenPlaying, static_cast<ScreenState>(6)}) {
        gui.showState(ignored);
        EXPECT_EQ(shownGroups(gui), Nothing) << ignored;
    }
    const struct {
        ScreenState state;
        Shown shown;
    } steps[] = {{ScreenMenu, MenuOnly},          {ScreenOptions, OptionsOnly}, {ScreenMenu, MenuOnly},
                 {ScreenCharacterSheet, SheetOnly}, {ScreenMenu, MenuOnly},     {ScreenMenu, MenuOnly},
                 {ScreenTitle, MenuOnly}};
    for (const auto& step : steps) {
        gui.showState(step.state);
        EXPECT_EQ(shownGroups(gui), step.shown) << "after state " << step.state;
    }
    EXPECT_TRUE(gui.getElement(GuiIdMusicOn) != nullptr &&
                static_cast<gui::IGUICheckBox*>(gui.getElement(GuiIdMusicOn))->isChecked());
}

TEST(ScreenGuiStates, PromptBlinksUntilTheMenuRetiresIt) {
    NullGame game(1024, 768);
    ScreenGui& gui = game.gui();
    scene::ITextSceneNode* prompt = gui.getPromptText();
    EXPECT_FALSE(prompt->isVisible());
    for (bool expected : {true, false, true}) {
        gui.toggleBlink();
        EXPECT_EQ(prompt->isVisible(), expected);
    }
    gui.showState(ScreenMenu);
    EXPECT_FALSE(prompt->isVisible());
    gui.toggleBlink();
    gui.showState(ScreenMenu);
    EXPECT_FALSE(prompt->isVisible());
}

TEST(SheetTexts, ShowTheRecordAsNumbersAndNames) {
    const auto start = sheetValueTexts(Character());
    const std::vector<core::stringw> expected = {L"10",    L"10",    L"10", L"10",    L"10 / 10",
                                                 L"5 / 5", L"5",     L"Hands", L"1 - 3", L"10"};
    for (std::size_t row = 0; row < SheetRowCount; ++row) {
        EXPECT_EQ(start[row], expected[row]) << "row " << row;
    }

    const auto hurt = sheetValueTexts(Character(10, 10, 10, 10, 0, 9, 12));
    EXPECT_EQ(hurt[4], core::stringw(L"-2 / 10"));
    EXPECT_EQ(hurt[7], core::stringw(L"Unknown"));
    EXPECT_EQ(hurt[9], core::stringw(L"0"));
}

}  // namespace
