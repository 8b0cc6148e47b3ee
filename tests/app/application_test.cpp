// The screen flow on the null device: what each screen does with each input.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/audio_inspect.h"
#include "gui/gui_ids.h"
#include "null_game.h"

using namespace irr;

namespace {

class ScreenFlow : public testing::Test {
protected:
    NullGame game{1920, 1200};

    bool visible(s32 id) const { return game.element(id)->isVisible(); }
    gui::IGUICheckBox* musicBox() const { return static_cast<gui::IGUICheckBox*>(game.element(GuiIdMusicOn)); }
    void toMenu() {
        ASSERT_TRUE(game.waitForTitle());
        ASSERT_TRUE(game.mouse(EMIE_LMOUSE_LEFT_UP));
        ASSERT_EQ(game.screen(), ScreenMenu);
    }
};

TEST_F(ScreenFlow, SplashIgnoresInputThenGivesWayToTheTitle) {
    EXPECT_EQ(game.backdrop(), game.texture("images/developer_screen.png"));
    EXPECT_FALSE(game.mouse(EMIE_LMOUSE_LEFT_UP));
    EXPECT_FALSE(game.key(KEY_SPACE, false));
    EXPECT_FALSE(game.key(KEY_ESCAPE, false));
    EXPECT_EQ(game.screen(), ScreenSplash);

    ASSERT_TRUE(game.waitForTitle());
    EXPECT_EQ(game.backdrop(), game.texture("images/title_screen.png"));
}

TEST_F(ScreenFlow, TitleWaitsForALeftReleaseOrASpaceRelease) {
    ASSERT_TRUE(game.waitForTitle());
    EXPECT_FALSE(game.mouse(EMIE_RMOUSE_LEFT_UP));
    EXPECT_FALSE(game.mouse(EMIE_RMOUSE_PRESSED_DOWN));
    EXPECT_FALSE(game.mouse(EMIE_LMOUSE_PRESSED_DOWN));
    EXPECT_FALSE(game.key(KEY_SPACE, true));
    EXPECT_FALSE(game.key(KEY_ESCAPE, false));
    EXPECT_FALSE(game.key(KEY_RETURN, false));
    EXPECT_EQ(game.screen(), ScreenTitle);
    EXPECT_FALSE(visible(GuiIdStart));

    EXPECT_TRUE(game.key(KEY_SPACE, false));
    EXPECT_EQ(game.screen(), ScreenMenu);
    EXPECT_EQ(game.backdrop(), game.texture("images/menu_screen.png"));
    EXPECT_TRUE(visible(GuiIdStart));
    EXPECT_FALSE(textNodesAt(game.device->getSceneManager(), 0.0f).front()->isVisible());
}

TEST_F(ScreenFlow, MenuLeadsToTheSheetAndTheOptionsAndBack) {
    toMenu();
    gui::IGUIElement* const resume = game.element(GuiIdResume);
    EXPECT_TRUE(resume->isVisible());
    EXPECT_FALSE(resume->isEnabled());
    game.click(GuiIdResume);
    EXPECT_FALSE(game.key(KEY_ESCAPE, false));
    EXPECT_EQ(game.screen(), ScreenMenu);

    game.click(GuiIdStart);
    EXPECT_EQ(game.screen(), ScreenCharacterSheet);
    EXPECT_EQ(game.backdrop(), game.texture("images/game_screen.png"));
    for (s32 id : {GuiIdBrawnPlus, GuiIdBrawnMinus, GuiIdStaminaMinus}) {
        game.click(id);
        EXPECT_EQ(game.screen(), ScreenCharacterSheet) << id;
    }
    EXPECT_TRUE(game.key(KEY_ESCAPE, false));
    EXPECT_EQ(game.screen(), ScreenMenu);
    EXPECT_EQ(game.backdrop(), game.texture("images/menu_screen.png"));

    game.click(GuiIdOptions);
    EXPECT_EQ(game.screen(), ScreenOptions);
    EXPECT_TRUE(musicBox()->isVisible());
    EXPECT_TRUE(musicBox()->isChecked());
    game.click(GuiIdDone);
    EXPECT_EQ(game.screen(), ScreenMenu);
    EXPECT_EQ(game.backdrop(), game.texture("images/menu_screen.png"));

    game.click(GuiIdOptions);
    EXPECT_TRUE(game.key(KEY_ESCAPE, false));
    EXPECT_EQ(game.screen(), ScreenMenu);
    EXPECT_FALSE(musicBox()->isVisible());
}

TEST_F(ScreenFlow, MusicOnSetsTheVolumeExactly) {
    toMenu();
    game.click(GuiIdOptions);
    game.click(GuiIdMusicOn);
    EXPECT_FALSE(musicBox()->isChecked());
    EXPECT_EQ(audioStreamVolume(), 0u);
    game.click(GuiIdMusicOn);
    EXPECT_TRUE(musicBox()->isChecked());
    EXPECT_EQ(audioStreamVolume(), 10000u);
}

// A clicked button keeps the keyboard focus after its screen is left, and
// Space or Return would then work it unseen: back on the menu after the
// sheet, a Space must not open the sheet again.
TEST_F(ScreenFlow, KeysOnAScreenDoNotWorkTheLastClickedButton) {
    toMenu();
    for (s32 id : {GuiIdStart, GuiIdOptions}) {
        SCOPED_TRACE(id);
        game.click(id);
        ASSERT_NE(game.screen(), ScreenMenu);
        game.key(KEY_ESCAPE, true);
        game.key(KEY_ESCAPE, false);
        ASSERT_EQ(game.screen(), ScreenMenu);
        for (EKEY_CODE code : {KEY_SPACE, KEY_RETURN}) {
            game.key(code, true);
            game.key(code, false);
            EXPECT_EQ(game.screen(), ScreenMenu);
        }
    }
}

// A player without a mouse: Tab and the arrows walk the controls, Return and
// Space press the focused one, once per press and release however long the
// key is held (the engine repeats the press).
TEST_F(ScreenFlow, TheKeyboardAlonePlaysTheMenuAndTheOptions) {
    ASSERT_TRUE(game.waitForTitle());
    EXPECT_FALSE(game.key(KEY_TAB, true));
    game.key(KEY_SPACE, true);
    ASSERT_TRUE(game.key(KEY_SPACE, false));
    ASSERT_EQ(game.screen(), ScreenMenu);
    gui::IGUIEnvironment* env = game.device->getGUIEnvironment();
    EXPECT_EQ(env->getFocus(), nullptr) << "the title's Space left a control focused";

    const auto tap = [&](EKEY_CODE code, bool shift = false) {
        game.key(code, true, shift);
        game.key(code, false, shift);
    };
    // The walk moves on the press; the release is the game's too.
    EXPECT_TRUE(game.key(KEY_TAB, true));
    EXPECT_EQ(env->getFocus(), game.element(GuiIdStart));
    EXPECT_TRUE(game.key(KEY_TAB, false));
    EXPECT_EQ(env->getFocus(), game.element(GuiIdStart));
    tap(KEY_DOWN);
    EXPECT_EQ(env->getFocus(), game.element(GuiIdOptions));
    tap(KEY_RETURN);
    ASSERT_EQ(game.screen(), ScreenOptions);
    EXPECT_EQ(env->getFocus(), nullptr);

    tap(KEY_UP);
    EXPECT_EQ(env->getFocus(), game.element(GuiIdDone));
    tap(KEY_TAB, true);
    ASSERT_EQ(env->getFocus(), game.element(GuiIdMusicOn));
    for (int repeat = 0; repeat < 3; ++repeat) {
        game.key(KEY_SPACE, true);
    }
    game.key(KEY_SPACE, false);
    EXPECT_FALSE(musicBox()->isChecked());
    EXPECT_EQ(audioStreamVolume(), 0u);
    EXPECT_EQ(game.screen(), ScreenOptions);

    tap(KEY_TAB);
    tap(KEY_SPACE);
    ASSERT_EQ(game.screen(), ScreenMenu);
    tap(KEY_TAB, true);
    EXPECT_EQ(env->getFocus(), game.element(GuiIdExit));
    tap(KEY_UP);
    tap(KEY_UP);
    tap(KEY_RETURN);
    ASSERT_EQ(game.screen(), ScreenCharacterSheet);
    // The sheet's point buttons do nothing yet: no key reaches them.
    tap(KEY_TAB);
    EXPECT_EQ(env->getFocus(), nullptr);
    EXPECT_TRUE(game.key(KEY_ESCAPE, false));
    EXPECT_EQ(game.screen(), ScreenMenu);
    EXPECT_FALSE(musicBox()->isChecked());
}

TEST_F(ScreenFlow, ExitStopsTheDevice) {
    toMenu();
    game.click(GuiIdExit);
    EXPECT_FALSE(game.device->run());
}

// Without the plane mesh the backdrop is built in code: the same 1920 x 1200
// rectangle, facing the camera and the light, so every screen still shows.
TEST(Backdrop, PlaneIsBuiltWhenTheMeshIsMissing) {
    for (const char* missing : {"meshes", ""}) {
        SCOPED_TRACE(*missing ? "mesh missing" : "loose files only");
        NullGame game(1920, 1200, missing);
        scene::IMesh* mesh = game.backdropNode()->getMesh();
        ASSERT_EQ(mesh->getMeshBufferCount(), 1u);
        const core::aabbox3df box = mesh->getBoundingBox();
        EXPECT_FLOAT_EQ(box.getExtent().X, 1920.0f);
        EXPECT_FLOAT_EQ(box.getExtent().Y, 1200.0f);
        EXPECT_NEAR(box.getExtent().Z, 0.0f, 0.01f);
        const video::S3DVertex* corner = static_cast<const video::S3DVertex*>(mesh->getMeshBuffer(0)->getVertices());
        EXPECT_NEAR(corner->Normal.Z, -1.0f, 1e-5f);
        EXPECT_EQ(game.backdrop(), game.texture("images/developer_screen.png"));
        EXPECT_NE(game.backdrop(), nullptr);
    }
}

// A screen whose image is missing shows the plane untextured, not the image
// of the screen before it.
TEST(ScreenImages, AMissingImageLeavesThePlaneUntextured) {
    NullGame game(1920, 1200, "images/menu_screen.png");
    ASSERT_TRUE(game.waitForTitle());
    ASSERT_NE(game.backdrop(), nullptr);
    ASSERT_TRUE(game.key(KEY_SPACE, false));
    EXPECT_EQ(game.backdrop(), nullptr);
    game.click(GuiIdStart);
    ASSERT_EQ(game.screen(), ScreenCharacterSheet);
    ASSERT_NE(game.backdrop(), nullptr);
    ASSERT_TRUE(game.key(KEY_ESCAPE, false));
    EXPECT_EQ(game.screen(), ScreenMenu);
    EXPECT_EQ(game.backdrop(), nullptr);
}

// The engine's log lines, recorded on their way to the game's receiver.
class LogRecorder : public IEventReceiver {
public:
    explicit LogRecorder(IEventReceiver* game) : game(game) {}
    bool OnEvent(const SEvent& event) override {
        if (event.EventType == EET_LOG_TEXT_EVENT) {
            lines.emplace_back(event.LogEvent.Text);
        }
        return game->OnEvent(event);
    }
    std::vector<std::string> lines;

private:
    IEventReceiver* game;
};

// The title's image first, as it is needed first; then the others in the
// order the game has always loaded them.
TEST(ScreenImages, LoadWhileTheSplashShowsTitleFirst) {
    NullGame game(1920, 1200);
    LogRecorder recorder(&game.app);
    game.device->setEventReceiver(&recorder);
    ASSERT_TRUE(game.waitForTitle());
    std::vector<std::string> loaded;
    for (const std::string& line : recorder.lines) {
        // Only the screen images load after start-up; the archive is mounted
        // without paths, so the log names the file alone.
        const std::string prefix = "Loaded texture: ";
        if (line.rfind(prefix, 0) == 0) {
            loaded.push_back(line.substr(prefix.size()));
        }
    }
    const std::vector<std::string> expected = {"title_screen.png", "game_screen.png", "highlight_green.png",
                                               "highlight_none.png", "menu_screen.png"};
    EXPECT_EQ(loaded, expected);
    game.device->setEventReceiver(&game.app);
}

}  // namespace
