// Every control and text of every screen lies inside the window, from a
// portrait monitor to an ultra-wide one, and down to the smallest window.
#include <gtest/gtest.h>

#include <string>

#include "common/window_size.h"
#include "character/character.h"
#include "gui/gui_ids.h"
#include "gui/screen_gui.h"
#include "gui/title_screen.h"
#include "gui/screen_layout.h"
#include "gui/sheet_rows.h"
#include "null_game.h"

using namespace irr;

namespace {

// Width and height are held as s32, the same type as the recti corners that inside() compares them
// with.
struct Size {
    s32 width, height;
};

// Formats a size as "W x H" for failure messages and for PrintTo below.
std::string describe(const Size& size) { return std::to_string(size.width) + " x " + std::to_string(size.height); }

// Test names say the size, not the bytes of the case.
void PrintTo(const Size& size, std::ostream* out) { *out << describe(size); }

// The box a text node's text covers: centred on its projected point.
core::recti textBox(const NullGame& game, scene::ISceneNode* node, const wchar_t* text) {
    // The text is measured in the skin's current font, so the box follows whichever font the
    // display class picked.
    gui::IGUIFont* font = game.device->getGUIEnvironment()->getSkin()->getFont();
    const core::dimension2du extent = font->getDimension(text);
    // A null camera makes Irrlicht project through the scene's active camera, which is the one the
    // game set up, so the node's 3D position becomes a pixel point in the window.
    const core::position2di centre =
        game.device->getSceneManager()->getSceneCollisionManager()->getScreenCoordinatesFrom3DPosition(
            node->getAbsolutePosition(), nullptr, false);
    // Integer halving puts any odd pixel on the right and bottom: a 101 x 21 text centred on (500,
    // 300) covers (450, 290) to (551, 311).
    const s32 left = centre.X - static_cast<s32>(extent.Width) / 2;
    const s32 top = centre.Y - static_cast<s32>(extent.Height) / 2;
    return core::recti(left, top, left + static_cast<s32>(extent.Width), top + static_cast<s32>(extent.Height));
}

// A box may end exactly on the window's width or height and still count as inside, but any
// negative corner puts it outside.
bool inside(const core::recti& box, const Size& size) {
    return box.UpperLeftCorner.X >= 0 && box.UpperLeftCorner.Y >= 0 && box.LowerRightCorner.X <= size.width &&
           box.LowerRightCorner.Y <= size.height;
}

// Runs the whole check once per window size listed in INSTANTIATE_TEST_SUITE_P below.
class Fit : public testing::TestWithParam<Size> {};

TEST_P(Fit, EveryControlAndTextIsInsideTheWindow) {
    const Size size = GetParam();
    NullGame game(size.width, size.height);
    // If the null driver reported another size, every bound below would be checked against the
    // wrong window, so the test stops here.
    ASSERT_EQ(game.device->getVideoDriver()->getScreenSize(),
              core::dimension2du(static_cast<u32>(size.width), static_cast<u32>(size.height)));

    // All fourteen controls of every screen are checked without switching screens, so each must be
    // laid out inside the window even while its screen is hidden.
    for (const s32 id : {GuiIdStart, GuiIdResume, GuiIdOptions, GuiIdExit, GuiIdDone, GuiIdMusicOn, GuiIdBrawnMinus,
                         GuiIdBrawnPlus, GuiIdAgilityMinus, GuiIdAgilityPlus, GuiIdBrainsMinus, GuiIdBrainsPlus,
                         GuiIdStaminaMinus, GuiIdStaminaPlus}) {
        EXPECT_TRUE(inside(game.element(id)->getAbsolutePosition(), size))
            << "control " << id << " at " << describe(size);
    }
    // No two controls of one screen overlap.
    const std::vector<std::vector<s32>> screens = {
        {GuiIdStart, GuiIdResume, GuiIdOptions, GuiIdExit},
        {GuiIdMusicOn, GuiIdDone},
        {GuiIdBrawnMinus, GuiIdBrawnPlus, GuiIdAgilityMinus, GuiIdAgilityPlus, GuiIdBrainsMinus, GuiIdBrainsPlus,
         GuiIdStaminaMinus, GuiIdStaminaPlus}};
    for (const std::vector<s32>& ids : screens) {
        // Each unordered pair within one screen is tested once; controls of different screens
        // never share the window, so they may overlap.
        for (std::size_t a = 0; a < ids.size(); ++a) {
            for (std::size_t b = a + 1; b < ids.size(); ++b) {
                EXPECT_FALSE(game.element(ids[a])->getAbsolutePosition().isRectCollided(
                    game.element(ids[b])->getAbsolutePosition()))
                    << "controls " << ids[a] << " and " << ids[b] << " at " << describe(size);
            }
        }
    }
    scene::ISceneManager* scene = game.device->getSceneManager();
    // The rows come from a default Character, and the i-th label and value nodes are paired with
    // the i-th row, so both node lists must hold exactly one node per row.
    const SheetRows rows = sheetRows(Character());
    const std::vector<scene::ISceneNode*> labels = textNodesAt(scene, SheetLabelX);
    const std::vector<scene::ISceneNode*> values = textNodesAt(scene, SheetValueX);
    ASSERT_EQ(labels.size(), rows.size());
    ASSERT_EQ(values.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const core::recti label = textBox(game, labels[i], rows[i].caption);
        const core::recti value = textBox(game, values[i], rows[i].value.c_str());
        EXPECT_TRUE(inside(label, size)) << "label of row " << i << " at " << describe(size);
        EXPECT_TRUE(inside(value, size)) << "value of row " << i << " at " << describe(size);
        // The label must end strictly left of where its value starts, so the two columns neither
        // touch nor overlap at any size.
        EXPECT_LT(label.LowerRightCorner.X, value.UpperLeftCorner.X) << "row " << i << " at " << describe(size);
    }
    // The prompt is the only text node at x 0, which is how it is found apart from the sheet's two
    // columns.
    const std::vector<scene::ISceneNode*> prompt = textNodesAt(scene, 0.0f);
    ASSERT_EQ(prompt.size(), 1u);
    EXPECT_TRUE(inside(textBox(game, prompt[0], PromptCaption), size)) << "the prompt at " << describe(size);
}

// The sizes run from portrait 9:16 through 4:3, 5:4 and 16:9 to ultra-wide, with the last three at
// the smallest allowed window.
INSTANTIATE_TEST_SUITE_P(Aspects, Fit,
                         testing::Values(Size{1080, 1920}, Size{720, 1280}, Size{768, 1024}, Size{1024, 1024},
                                         Size{1280, 1024}, Size{1024, 768}, Size{1920, 1200}, Size{1920, 1080},
                                         Size{2560, 1080}, Size{3440, 1440},
                                         // The smallest window, and the narrowest and widest at its edges.
                                         Size{MinWindowWidth, MinWindowHeight}, Size{520, 924}, Size{933, 400}),
                         [](const testing::TestParamInfo<Size>& info) {
                             // gtest parameter names may hold only letters, digits and
                             // underscores, so the size is written "1080x1920" and not in the " x
                             // " form of describe().
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
