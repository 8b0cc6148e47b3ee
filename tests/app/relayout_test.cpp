// A window resized under the game: everything is laid out again exactly as a
// game started at the new size lays it out, and what the player did stays.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "gui/gui_ids.h"
#include "null_game.h"

using namespace irr;

namespace {

const s32 ControlIds[] = {GuiIdStart,       GuiIdResume,     GuiIdOptions,      GuiIdExit,         GuiIdDone,
                          GuiIdMusicOn,     GuiIdBrawnMinus, GuiIdBrawnPlus,    GuiIdAgilityMinus, GuiIdAgilityPlus,
                          GuiIdBrainsMinus, GuiIdBrainsPlus, GuiIdStaminaMinus, GuiIdStaminaPlus};

// Everything the engine draws from, written out: where each control and text
// stands and whether it shows, the plane, the camera, the skin's font and
// checkbox width.
std::string picture(const NullGame& game) {
    std::ostringstream out;
    gui::IGUIEnvironment* gui = game.device->getGUIEnvironment();
    for (const s32 id : ControlIds) {
        const gui::IGUIElement* control = game.element(id);
        const core::recti box = control->getAbsolutePosition();
        out << id << ": " << box.UpperLeftCorner.X << "," << box.UpperLeftCorner.Y << " " << box.getWidth() << "x"
            << box.getHeight() << (control->isVisible() ? " shown" : " hidden") << "\n";
    }
    core::array<scene::ISceneNode*> texts;
    game.device->getSceneManager()->getSceneNodesFromType(scene::ESNT_TEXT, texts);
    for (u32 i = 0; i < texts.size(); ++i) {
        const core::vector3df at = texts[i]->getAbsolutePosition();
        out << "text " << at.X << "," << at.Y << "," << at.Z << (texts[i]->isVisible() ? " shown" : " hidden")
            << "\n";
    }
    out << "plane z " << game.backdropNode()->getPosition().Z << "\n";
    const scene::ICameraSceneNode* camera = game.device->getSceneManager()->getActiveCamera();
    out << "camera " << camera->getAspectRatio() << " far " << camera->getFarValue() << "\n";
    const core::dimension2du letterX = gui->getSkin()->getFont()->getDimension(L"X");
    out << "font X " << letterX.Width << "x" << letterX.Height << " checkbox "
        << gui->getSkin()->getSize(gui::EGDS_CHECK_BOX_WIDTH) << "\n";
    return out.str();
}

// The window changed its size: the engine draws at the new size, and the
// game's next turn follows it.
void resize(NullGame& game, u32 width, u32 height) {
    game.device->getVideoDriver()->OnResize(core::dimension2du(width, height));
    game.turns(1);
}

// What the engine holds that a layout could add to for good.
struct EngineCounts {
    u32 sprites, skinTextures, textures, sceneNodes, controls;
    bool operator==(const EngineCounts& o) const {
        return sprites == o.sprites && skinTextures == o.skinTextures && textures == o.textures &&
               sceneNodes == o.sceneNodes && controls == o.controls;
    }
};

std::ostream& operator<<(std::ostream& out, const EngineCounts& c) {
    return out << c.sprites << " sprites, " << c.skinTextures << " skin textures, " << c.textures << " textures, "
               << c.sceneNodes << " scene nodes, " << c.controls << " controls";
}

u32 countNodes(const scene::ISceneNode* node) {
    u32 count = 1;
    for (const scene::ISceneNode* child : node->getChildren()) {
        count += countNodes(child);
    }
    return count;
}

EngineCounts engineCounts(const NullGame& game) {
    gui::IGUISpriteBank* bank = game.device->getGUIEnvironment()->getSkin()->getSpriteBank();
    return {bank->getSprites().size(), bank->getTextureCount(), game.device->getVideoDriver()->getTextureCount(),
            countNodes(game.device->getSceneManager()->getRootSceneNode()),
            game.device->getGUIEnvironment()->getRootGUIElement()->getChildren().getSize()};
}

void toMenu(NullGame& game) {
    ASSERT_TRUE(game.waitForTitle());
    ASSERT_TRUE(game.mouse(EMIE_LMOUSE_LEFT_UP));
}

struct ResizeCase {
    s32 fromWidth, fromHeight;
    u32 toWidth, toHeight;
    s32 resizedOn;  // the button that leads to the screen resized on; GuiIdNone: the menu
};

// Across display classes (font, checkmark) and aspect bands (text depth),
// resized on each screen.
const ResizeCase Resizes[] = {
    {1024, 768, 1920, 1200, GuiIdNone},
    {2560, 1440, 1280, 720, GuiIdStart},
    {1920, 1080, 1080, 1920, GuiIdOptions},
};

// Resized on one screen, then walked through the others, the game shows
// what a game started at the new size shows on each.
TEST(Relayout, EveryScreenEqualsAGameStartedAtTheNewSize) {
    for (const ResizeCase& c : Resizes) {
        NullGame resized(c.fromWidth, c.fromHeight);
        NullGame fresh(static_cast<s32>(c.toWidth), static_cast<s32>(c.toHeight));
        const auto both = [&](auto step) {
            step(resized);
            step(fresh);
        };
        both(toMenu);
        if (c.resizedOn != GuiIdNone) {
            both([&](NullGame& game) { game.click(c.resizedOn); });
        }
        resize(resized, c.toWidth, c.toHeight);
        const std::string what = std::to_string(c.fromWidth) + "x" + std::to_string(c.fromHeight) + " to " +
                                 std::to_string(c.toWidth) + "x" + std::to_string(c.toHeight);
        EXPECT_EQ(picture(resized), picture(fresh)) << what << ", resized on " << c.resizedOn;
        both([](NullGame& game) { game.key(KEY_ESCAPE, false); });
        EXPECT_EQ(picture(resized), picture(fresh)) << what << ", menu";
        for (const s32 button : {GuiIdStart, GuiIdOptions}) {
            both([&](NullGame& game) { game.click(button); });
            EXPECT_EQ(resized.screen(), fresh.screen()) << what;
            EXPECT_EQ(picture(resized), picture(fresh)) << what << ", after " << button;
            both([](NullGame& game) { game.key(KEY_ESCAPE, false); });
        }
    }
}

TEST(Relayout, KeepsTheTickTheFocusAndTheScreenAcrossSizes) {
    NullGame game(1024, 768);
    toMenu(game);
    game.click(GuiIdOptions);
    game.click(GuiIdMusicOn);  // unticked
    ASSERT_TRUE(game.key(KEY_TAB, true));
    ASSERT_TRUE(game.key(KEY_TAB, false));
    const gui::IGUIElement* focused = game.device->getGUIEnvironment()->getFocus();
    ASSERT_NE(focused, nullptr);
    const s32 focusedId = focused->getID();

    resize(game, 1920, 1200);
    resize(game, 1280, 1024);
    EXPECT_EQ(game.screen(), ScreenOptions);
    EXPECT_FALSE(static_cast<gui::IGUICheckBox*>(game.element(GuiIdMusicOn))->isChecked());
    focused = game.device->getGUIEnvironment()->getFocus();
    ASSERT_NE(focused, nullptr);
    EXPECT_EQ(focused->getID(), focusedId);
    // The new controls work: Done leads back to the menu.
    game.click(GuiIdDone);
    EXPECT_EQ(game.screen(), ScreenMenu);
}

// A window resized back and forth, across every display class (each with
// its font and checkmark): once each size has been seen, laying out again
// adds nothing anywhere in the engine, however often.
TEST(Relayout, ManyLayoutsAddNothing) {
    NullGame game(1024, 768);
    toMenu(game);
    game.click(GuiIdOptions);
    const core::dimension2du sizes[] = {{1920, 1080}, {1280, 720}, {1024, 768}};
    for (const core::dimension2du& size : sizes) {
        resize(game, size.Width, size.Height);
    }
    const EngineCounts before = engineCounts(game);
    for (int layout = 0; layout < 200; ++layout) {
        const core::dimension2du& size = sizes[layout % 3];
        resize(game, size.Width, size.Height);
    }
    EXPECT_EQ(engineCounts(game), before);
    EXPECT_EQ(game.screen(), ScreenOptions);
}

TEST(Relayout, TheTitleKeepsItsPromptPhase) {
    NullGame game(1024, 768);
    ASSERT_TRUE(game.waitForTitle());
    scene::ISceneNode* prompt = textNodesAt(game.device->getSceneManager(), 0.0f).front();
    const bool shown = prompt->isVisible();
    resize(game, 1680, 1050);
    prompt = textNodesAt(game.device->getSceneManager(), 0.0f).front();
    EXPECT_EQ(prompt->isVisible(), shown);
    EXPECT_EQ(game.screen(), ScreenTitle);
}

}  // namespace
