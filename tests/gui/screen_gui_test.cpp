// The GUI controller on its own, on the null device: fonts by display class,
// the skin, the registry, the layout of every control and what each screen
// shows. It is built the way the game builds it, after a camera and a first
// frame, and observed through the engine.
#include "gui/screen_gui.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "character/character.h"
#include "game_dir.h"
#include "gui/control_layout.h"
#include "gui/display_class.h"
#include "gui/display_geometry.h"
#include "gui/focus_frame_skin.h"
#include "gui/focus_order.h"
#include "gui/gui_ids.h"
#include "gui/layout.h"
#include "gui/screen_layout.h"
#include "gui/sheet_rows.h"
#include "gui/title_screen.h"
#include "null_game.h"

using namespace irr;

namespace {

// The controls of each screen, as shownGroups tests each group for all-or-nothing visibility.
const s32 MenuIds[] = {GuiIdStart, GuiIdResume, GuiIdOptions, GuiIdExit};
const s32 OptionsIds[] = {GuiIdMusicOn, GuiIdDone};
const s32 PointIds[] = {GuiIdAgilityMinus, GuiIdAgilityPlus, GuiIdBrainsMinus,  GuiIdBrainsPlus,
                        GuiIdBrawnMinus,   GuiIdBrawnPlus,   GuiIdStaminaMinus, GuiIdStaminaPlus};

// A ScreenGui on a null device of width x height with the game's assets
// (or loose assets without `missing`), a camera placed as the game places
// it, and a starting character.
struct GuiOnNullDevice {
    // Members are built in declaration order, so dir is set up before the device opens
    // resources.zip.
    GuiOnNullDevice(s32 width, s32 height, const std::string& missing = "")
        : dir("", missing), device(createDevice(video::EDT_NULL, core::dimension2du(width, height))) {
        // Irrlicht's two flags ignore case and paths, so assets inside the archive are found by
        // file name alone.
        device->getFileSystem()->addFileArchive("resources.zip", true, true);
        scene::ISceneManager* scene = device->getSceneManager();
        scene::ICameraSceneNode* camera =
            scene->addCameraSceneNode(nullptr, core::vector3df(0, 0, 0), core::vector3df(0, 0, 1));
        camera->setFarValue(1100.0f);
        // The camera's matrices are only updated while drawing.
        scene->drawAll();
        // The GUI is built only after drawAll, so that its projections of anchors see up-to-date
        // camera matrices.
        gui = std::make_unique<ScreenGui>(device, character);
        gui->layOut(layoutFor(core::dimension2du(width, height)));
    }
    ~GuiOnNullDevice() {
        // The ScreenGui was handed the device, so it is destroyed first, while the device it uses
        // is still alive; drop then releases the device from createDevice.
        gui.reset();
        device->drop();
    }

    gui::IGUIEnvironment* env() const { return device->getGUIEnvironment(); }
    gui::IGUIFont* font() const { return env()->getSkin()->getFont(); }
    std::vector<scene::ISceneNode*> texts(f32 x) const { return textNodesAt(device->getSceneManager(), x); }
    // front() needs at least one node at x 0; the title's prompt is the one expected there.
    scene::ISceneNode* prompt() const { return texts(0.0f).front(); }
    // Shows a state at time 0, which matters only to the title's blink timer.
    void show(ScreenState state) const { gui->showState(state, 0); }
    // A key pressed and let go on the screen shown in `state`.
    void tap(ScreenState state, EKEY_CODE key, bool shift = false) const {
        // Each tap sends a press and then a release straight to that state's screen, without going
        // through the device's event routing.
        for (const bool down : {true, false}) {
            // Value-initialised, so the fields not set below, such as Char and Control, are zero.
            SEvent event{};
            event.EventType = EET_KEY_INPUT_EVENT;
            event.KeyInput.Key = key;
            event.KeyInput.PressedDown = down;
            event.KeyInput.Shift = shift;
            gui->screenFor(state)->onEvent(event);
        }
    }

    GameWorkingDir dir;
    IrrlichtDevice* device;
    // Declared before gui, so the character already exists when make_unique passes it to
    // ScreenGui.
    Character character;
    std::unique_ptr<ScreenGui> gui;
};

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
    // Reads the first element directly, so the range must not be empty; consistent can only turn
    // from true to false, so one flag collects every group's result across calls.
    const bool first = isVisible(*std::begin(range));
    for (const auto& item : range) {
        consistent = consistent && isVisible(item) == first;
    }
    return first;
}

// Reads which groups are visible and, as a side effect, fails the test if any group is partly
// shown or if the sheet has other than ten label and value nodes.
Shown shownGroups(const GuiOnNullDevice& g) {
    bool consistent = true;
    const auto element = [&](s32 id) { return g.gui->getElement(id)->isVisible(); };
    const auto node = [](scene::ISceneNode* n) { return n->isVisible(); };
    Shown shown{};
    shown.prompt = g.prompt()->isVisible();
    shown.menu = allOrNothing(MenuIds, element, consistent);
    shown.options = allOrNothing(OptionsIds, element, consistent);
    const bool buttons = allOrNothing(PointIds, element, consistent);
    const auto values = g.texts(SheetValueX);
    const auto labels = g.texts(SheetLabelX);
    EXPECT_EQ(values.size(), 10u);
    EXPECT_EQ(labels.size(), 10u);
    const bool valuesShown = allOrNothing(values, node, consistent);
    const bool labelsShown = allOrNothing(labels, node, consistent);
    // The point buttons, the values and the labels must agree with one another as well as each
    // within itself, or the sheet counts as broken.
    EXPECT_TRUE(consistent && buttons == valuesShown && valuesShown == labelsShown) << "a group is partly visible";
    // Once that agreement has been checked, the buttons' visibility stands for the whole sheet.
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
    } const cases[] = {{1024, 768, DisplaySmall},  {1152, 864, DisplayMedium}, {1358, 1358, DisplayMedium},
                       {1366, 768, DisplayMedium}, {1680, 1050, DisplayLarge}, {1920, 1080, DisplayLarge}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        GuiOnNullDevice g(c.width, c.height);
        gui::IGUIEnvironment* env = g.env();
        // The font must be the display class's own font and not the engine's built-in one, which
        // the fonts being present rules out.
        EXPECT_EQ(g.font(), env->getFont(FontPaths[c.expected]));
        EXPECT_NE(g.font(), env->getBuiltInFont());
        gui::IGUISkin* skin = env->getSkin();
        // The checkbox width scales with the window width, e.g. 1024 / 32 = 32 pixels.
        EXPECT_EQ(skin->getSize(gui::EGDS_CHECK_BOX_WIDTH), c.width / 32);
        // The checked icon is an index into the skin's sprite bank; the ASSERT keeps the index
        // lookup below in range, and the sprite's first frame names the texture that must be the
        // class's checkmark.
        const u32 tick = skin->getIcon(gui::EGDI_CHECK_BOX_CHECKED);
        gui::IGUISpriteBank* bank = skin->getSpriteBank();
        ASSERT_LT(tick, bank->getSprites().size());
        const u32 textureNumber = bank->getSprites()[tick].Frames[0].textureNumber;
        EXPECT_EQ(bank->getTexture(textureNumber),
                  g.device->getVideoDriver()->getTexture(CheckmarkPaths[c.expected]));
        EXPECT_EQ(skin->getColor(gui::EGDC_GRAY_TEXT), video::SColor(0xff7f7f7f));
        EXPECT_EQ(skin->getColor(gui::EGDC_3D_SHADOW), video::SColor(0xff272729));
    }
}

// Missing fonts fall back to the engine's own font, measured like any other;
// a missing checkmark leaves the skin's own tick.
TEST(ScreenGuiDisplay, MissingFontAndCheckmarkFallBack) {
    // The reference tick comes from a device built with "icons" missing; the immediately invoked
    // lambda destroys that device before the others are built.
    const u32 defaultTick = [] {
        GuiOnNullDevice g(1024, 768, "icons");
        return g.env()->getSkin()->getIcon(gui::EGDI_CHECK_BOX_CHECKED);
    }();
    GuiOnNullDevice withTicks(1024, 768);
    // A different icon index shows that the checkmark really replaced the skin's own tick when it
    // was present.
    EXPECT_NE(withTicks.env()->getSkin()->getIcon(gui::EGDI_CHECK_BOX_CHECKED), defaultTick);

    GuiOnNullDevice g(1024, 768, "fonts");
    gui::IGUIFont* builtIn = g.env()->getBuiltInFont();
    EXPECT_EQ(g.font(), builtIn);
    const core::dimension2du letterX = builtIn->getDimension(L"X");
    // With the built-in font, the Start control still takes the size that controlRect derives from
    // that font's "X", so layout stays measured.
    EXPECT_EQ(g.gui->getElement(GuiIdStart)->getAbsolutePosition().getSize(),
              controlRect(letterX, core::position2di(0, 0)).getSize());
    g.show(ScreenCharacterSheet);
    EXPECT_EQ(shownGroups(g), SheetOnly);
}

TEST(ScreenGuiRegistry, HoldsEveryControlUnderItsIdAndShowsNothingYet) {
    GuiOnNullDevice g(1280, 720);
    const ScreenGui& gui = *g.gui;
    // Exactly the fourteen ids of the game's controls resolve.
    std::vector<s32> registered;
    // Scans a broad range rather than listing ids, so any extra registered id would show up; the
    // scan runs in ascending order, so the expected list is sorted.
    for (s32 id = -10; id <= 1000; ++id) {
        if (gui.getElement(id))
            registered.push_back(id);
    }
    EXPECT_EQ(registered, (std::vector<s32>{10, 11, 20, 21, 30, 31, 40, 41, 100, 110, 120, 121, 122, 999}));
    for (s32 id : {GuiIdStart, GuiIdResume, GuiIdOptions, GuiIdExit, GuiIdDone, GuiIdMusicOn}) {
        ASSERT_NE(gui.getElement(id), nullptr) << id;
        EXPECT_EQ(gui.getElement(id)->getID(), id);
    }
    for (s32 id : PointIds) {
        ASSERT_NE(gui.getElement(id), nullptr) << id;
        EXPECT_EQ(gui.getElement(id)->getID(), id);
        // Minus buttons have even ids and plus buttons odd ones, which is also why the layout test
        // finds each plus at its minus id + 1.
        EXPECT_STREQ(gui.getElement(id)->getText(), id % 2 ? L"+" : L"-");
    }
    EXPECT_EQ(gui.getElement(GuiIdMusicOn)->getType(), gui::EGUIET_CHECK_BOX);
    EXPECT_EQ(gui.getElement(12345), nullptr);
    // Right after construction and layout, before any showState, no group is visible.
    EXPECT_EQ(shownGroups(g), Nothing);
}

}  // namespace

// Test names say the size, not its bytes; found by argument lookup.
namespace irr::core {
// Placed in irr::core so that gtest finds it by argument lookup for dimension2di parameters.
void PrintTo(const dimension2di& size, std::ostream* out) { *out << size.Width << "x" << size.Height; }
}  // namespace irr::core

namespace {

class ScreenGuiLayout : public testing::TestWithParam<core::dimension2di> {};

// Every control centres on its anchor as the camera projects it, sized from "X".
TEST_P(ScreenGuiLayout, ControlsCentreOnTheirProjectedAnchors) {
    const s32 width = GetParam().Width;
    const s32 height = GetParam().Height;
    GuiOnNullDevice g(width, height);
    const ScreenGui& gui = *g.gui;
    const core::dimension2du letterX = g.font()->getDimension(L"X");
    // Anchors lie at the text plane's depth for this window; each is projected to pixels and
    // rounded to the nearest, so every expected rectangle is derived independently of ScreenGui.
    const f32 textZ = TextPlaneDistance + textDepthForWindow(width, height);
    // The size must match exactly, but each corner may differ by one pixel from the test's own
    // rounding.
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
    // The plain control rectangle at anchor (0, 0) is the reference the checkbox is measured
    // against: same height, centre within a pixel, and at least as wide as both it and the box
    // plus its caption.
    const core::recti rule = controlRect(letterX, anchor(0, 0));
    EXPECT_EQ(box.getHeight(), rule.getHeight());
    EXPECT_LE(std::abs(box.getCenter().X - rule.getCenter().X), 1);
    EXPECT_GE(box.getWidth(), rule.getWidth());
    // At 1024 wide, for example, the checkbox must be at least 32 pixels plus the width of "Music
    // On".
    EXPECT_GE(box.getWidth(), width / 32 + static_cast<s32>(g.font()->getDimension(L"Music On").Width));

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
                                         core::dimension2di(1366, 768)),
                         [](const testing::TestParamInfo<core::dimension2di>& info) {
                             return std::to_string(info.param.Width) + "x" + std::to_string(info.param.Height);
                         });

TEST(ScreenGuiStates, EachStateShowsExactlyItsControls) {
    GuiOnNullDevice g(1920, 1200);
    ScreenGui& gui = *g.gui;
    // Splash, title, playing and the out-of-range value 6 all show no group; the title's prompt is
    // also still hidden at time 0.
    for (ScreenState nothing : {ScreenSplash, ScreenTitle, ScreenPlaying, static_cast<ScreenState>(6)}) {
        g.show(nothing);
        EXPECT_EQ(shownGroups(g), Nothing) << nothing;
    }
    const struct {
        ScreenState state;
        Shown shown;
    } steps[] = {{ScreenMenu, MenuOnly},   {ScreenOptions, OptionsOnly},
                 {ScreenMenu, MenuOnly},   {ScreenCharacterSheet, SheetOnly},
                 {ScreenMenu, MenuOnly},   {ScreenMenu, MenuOnly},
                 {ScreenPlaying, MenuOnly}};
    for (const auto& step : steps) {
        g.show(step.state);
        EXPECT_EQ(shownGroups(g), step.shown) << "after state " << step.state;
    }
    // The cast relies on the check box type confirmed in the registry test; music starts out
    // checked.
    EXPECT_TRUE(gui.getElement(GuiIdMusicOn) != nullptr &&
                static_cast<gui::IGUICheckBox*>(gui.getElement(GuiIdMusicOn))->isChecked());
}

// The title's own timer: hidden for the first half second, then flipped
// every time more than half a second has passed, counted from each flip;
// leaving the title retires the prompt and stops the timer.
TEST(ScreenGuiStates, PromptBlinksUntilTheTitleIsLeft) {
    GuiOnNullDevice g(1024, 768);
    Screen& title = *g.gui->screenFor(ScreenTitle);
    scene::ISceneNode* prompt = g.prompt();
    EXPECT_EQ(prompt->getPosition().Y, PromptY);
    EXPECT_FALSE(prompt->isVisible());
    g.gui->showState(ScreenTitle, 1000);
    // The timer fires only once more than 500 ms have passed, so showing the title at 1000 leaves
    // 501 ms, and at 1500 leaves 1 ms.
    EXPECT_EQ(title.msUntilTimer(1000), 501u);
    EXPECT_EQ(title.msUntilTimer(1500), 1u);
    u32 now = 1501;
    for (bool expected : {true, false, true}) {
        ASSERT_EQ(title.msUntilTimer(now), 0u);
        title.onTimer(now);
        EXPECT_EQ(prompt->isVisible(), expected);
        EXPECT_EQ(title.msUntilTimer(now), 501u);
        // Each step of 520 ms exceeds the 501 ms countdown restarted by the flip, so the timer is
        // due again at the next check.
        now += 520;
    }
    g.show(ScreenMenu);
    EXPECT_FALSE(prompt->isVisible());
    // Once the title has been left, no timer is pending, and a stray toggle does not bring the
    // prompt back.
    EXPECT_FALSE(title.msUntilTimer(now).has_value());
    static_cast<TitleScreen&>(title).toggleBlink();
    EXPECT_FALSE(prompt->isVisible());
}

s32 focusedId(const GuiOnNullDevice& g) {
    gui::IGUIElement* focus = g.env()->getFocus();
    // GuiIdNone stands for "nothing focused", so it can be compared with the ids in the cases.
    return focus ? focus->getID() : GuiIdNone;
}

// Forwards is Tab or Down, backwards Shift+Tab or Up. Each case starts on a
// freshly shown screen with nothing focused. The screens follow each other on
// one device, so the controls of the screens just left are still there,
// hidden, and must be passed by.
TEST(ScreenGuiFocus, KeyboardWalksTheShownEnabledControlsAndWraps) {
    struct Case {
        ScreenState screen;
        const char* steps;         // 'f' forwards, 'b' backwards
        // From nothing focused, forwards lands on the first usable control and backwards on the
        // last; Resume is never reached on the menu, and the sheet offers no focusable control at
        // all.
        std::vector<s32> focused;  // after each step
    } const cases[] = {
        {ScreenOptions, "fff", {GuiIdMusicOn, GuiIdDone, GuiIdMusicOn}},
        {ScreenMenu, "fffff", {GuiIdStart, GuiIdOptions, GuiIdExit, GuiIdStart, GuiIdOptions}},
        {ScreenMenu, "bbbb", {GuiIdExit, GuiIdOptions, GuiIdStart, GuiIdExit}},
        {ScreenMenu, "ffbb", {GuiIdStart, GuiIdOptions, GuiIdStart, GuiIdExit}},
        {ScreenCharacterSheet, "fb", {GuiIdNone, GuiIdNone}},
        {ScreenOptions, "bbb", {GuiIdDone, GuiIdMusicOn, GuiIdDone}},
        {ScreenMenu, "bf", {GuiIdExit, GuiIdStart}},
    };
    GuiOnNullDevice g(1024, 768);
    const auto* skin = dynamic_cast<const FocusFrameSkin*>(g.env()->getSkin());
    ASSERT_NE(skin, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "screen " << c.screen << ", steps " << c.steps);
        g.show(c.screen);
        EXPECT_EQ(focusedId(g), GuiIdNone);
        for (std::size_t i = 0; i < c.focused.size(); ++i) {
            const bool backwards = c.steps[i] == 'b';
            // Even steps use Tab and odd ones Down or Up; the shift flag is set for every
            // backwards step, Up included.
            g.tap(c.screen, i % 2 ? (backwards ? KEY_UP : KEY_DOWN) : KEY_TAB, backwards);
            EXPECT_EQ(focusedId(g), c.focused[i]) << "after step " << i;
            gui::IGUIElement* focus = g.env()->getFocus();
            // Whenever a control has focus after a key, the skin must draw the frame around it.
            EXPECT_TRUE(!focus || skin->frames(focus)) << "the focused control is not framed";
        }
    }
}

// The frame follows the keyboard only: a mouse click focuses a control
// without it, and the next key walks on from the clicked control.
TEST(ScreenGuiFocus, OnlyTheKeyboardsFocusIsFramed) {
    GuiOnNullDevice g(1920, 1200);
    const auto* skin = dynamic_cast<const FocusFrameSkin*>(g.env()->getSkin());
    ASSERT_NE(skin, nullptr);
    gui::IGUIElement* box = g.gui->getElement(GuiIdMusicOn);
    gui::IGUIElement* done = g.gui->getElement(GuiIdDone);
    g.show(ScreenOptions);
    EXPECT_FALSE(skin->frames(box));
    g.tap(ScreenOptions, KEY_TAB);
    EXPECT_TRUE(skin->frames(box));
    EXPECT_FALSE(skin->frames(done));

    // Focus set directly, as a mouse click sets it, must leave every control unframed.
    g.env()->setFocus(done);
    EXPECT_FALSE(skin->frames(done));
    EXPECT_FALSE(skin->frames(box));
    // With two controls, Down from Done wraps round to the checkbox, and the keyboard move brings
    // the frame back.
    g.tap(ScreenOptions, KEY_DOWN);
    EXPECT_EQ(g.env()->getFocus(), box);
    EXPECT_TRUE(skin->frames(box));

    g.show(ScreenMenu);
    // Showing another screen clears both the focus and the frame, and asking about null never
    // reports a frame.
    EXPECT_EQ(g.env()->getFocus(), nullptr);
    EXPECT_FALSE(skin->frames(box));
    EXPECT_FALSE(skin->frames(nullptr));
}

// The walk itself, on lists the game does not have (yet): nothing usable,
// a lone usable control, a focus index out of the list.
TEST(FocusOrder, EdgesOfTheWalk) {
    const struct {
        std::vector<bool> usable;
        int current;
        bool backwards;
        int expected;
    } cases[] = {
        {{}, -1, false, -1},
        {{false, false}, -1, true, -1},
        {{false, true, false}, 1, false, 1},
        {{false, true, false}, 1, true, 1},
        {{true, false, true}, 7, false, 0},
        {{true, false, true}, 7, true, 2},
        {{false, false, true}, 0, true, 2},
    };
    for (const auto& c : cases) {
        // No usable entry gives -1; a lone usable entry stays put; an out-of-range current index
        // acts like no focus, giving the first usable entry going forwards and the last going
        // backwards.
        EXPECT_EQ(nextFocusIndex(c.usable, c.current, c.backwards), c.expected)
            << "from " << c.current << (c.backwards ? " backwards" : " forwards") << " over " << c.usable.size();
    }
}

TEST(SheetRows, ShowTheRecordAsNumbersAndNamesTopToBottom) {
    const SheetRows start = sheetRows(Character());
    const std::vector<core::stringw> captions = {L"Brawn:",      L"Agility:",       L"Brains:",  L"Stamina:",
                                                 L"Hit Points:", L"Action Points:", L"Defense:", L"Weapon:",
                                                 L"Damage:",     L"Unspent Points:"};
    const std::vector<core::stringw> values = {L"10",    L"10", L"10",    L"10",    L"10 / 10",
                                               L"5 / 5", L"5",  L"Hands", L"1 - 3", L"10"};
    const std::vector<s32> minusIds = {GuiIdBrawnMinus, GuiIdAgilityMinus, GuiIdBrainsMinus, GuiIdStaminaMinus,
                                       GuiIdNone,       GuiIdNone,         GuiIdNone,        GuiIdNone,
                                       GuiIdNone,       GuiIdNone};
    for (std::size_t row = 0; row < start.size(); ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(core::stringw(start[row].caption), captions[row]);
        EXPECT_EQ(start[row].value, values[row]);
        // Exact float comparison holds because 520 - 80 x row is a small whole number for every
        // row.
        EXPECT_EQ(start[row].y, 520.0f - 80.0f * row);
        EXPECT_EQ(start[row].minusButtonId, minusIds[row]);
    }

    // With these constructor arguments, hit points go negative, the weapon is unknown and no
    // points are left to spend.
    const SheetRows hurt = sheetRows(Character(10, 10, 10, 10, 0, 9, 12));
    EXPECT_EQ(hurt[4].value, core::stringw(L"-2 / 10"));
    EXPECT_EQ(hurt[7].value, core::stringw(L"Unknown"));
    EXPECT_EQ(hurt[9].value, core::stringw(L"0"));
}

}  // namespace
