// The game draws only when input, its timer or the window change the
// picture. That holds only while nothing in the engine moves by itself:
// scene node animators, tooltips (shown after a hover), a text cursor's
// blink, faders, animated sprites. Every screen is checked for them.
#include <gtest/gtest.h>

#include <string>

#include "gui/gui_ids.h"
#include "null_game.h"

using namespace irr;

namespace {

void expectNoAnimators(scene::ISceneNode* node) {
    EXPECT_TRUE(node->getAnimators().empty()) << "a scene node of type " << node->getType() << " is animated";
    for (scene::ISceneNode* child : node->getChildren()) {
        expectNoAnimators(child);
    }
}

// Buttons and the checkbox draw the same until input reaches them; any
// other kind of control may have a look of its own that changes with time.
void expectOnlyStillControls(gui::IGUIElement* element) {
    const gui::EGUI_ELEMENT_TYPE type = element->getType();
    EXPECT_TRUE(type == gui::EGUIET_ROOT || type == gui::EGUIET_BUTTON || type == gui::EGUIET_CHECK_BOX)
        << "a control of type " << type;
    EXPECT_EQ(element->getToolTipText().size(), 0u) << "a tooltip on control " << element->getID();
    for (gui::IGUIElement* child : element->getChildren()) {
        expectOnlyStillControls(child);
    }
}

void expectNothingMovesByItself(const NullGame& game, const std::string& screen) {
    SCOPED_TRACE(screen);
    expectNoAnimators(game.device->getSceneManager()->getRootSceneNode());
    expectOnlyStillControls(game.device->getGUIEnvironment()->getRootGUIElement());
    gui::IGUISpriteBank* sprites = game.device->getGUIEnvironment()->getSkin()->getSpriteBank();
    ASSERT_NE(sprites, nullptr);
    for (u32 i = 0; i < sprites->getSprites().size(); ++i) {
        EXPECT_EQ(sprites->getSprites()[i].frameTime, 0u) << "skin sprite " << i << " is animated";
    }
}

TEST(StillPicture, NothingOnAnyScreenMovesByItself) {
    NullGame game(1280, 1024);
    expectNothingMovesByItself(game, "splash");
    ASSERT_TRUE(game.waitForTitle());
    expectNothingMovesByItself(game, "title");
    ASSERT_TRUE(game.mouse(EMIE_LMOUSE_LEFT_UP));
    expectNothingMovesByItself(game, "menu");
    game.click(GuiIdOptions);
    expectNothingMovesByItself(game, "options");
    game.key(KEY_ESCAPE, false);
    game.click(GuiIdStart);
    expectNothingMovesByItself(game, "sheet");
}

}  // namespace
