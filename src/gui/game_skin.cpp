/*
 * Puts the game's skin over the engine's and restyles it for each layout. The constructor wraps
 * the environment's current skin in a FocusFrameSkin framed in PromptYellow, installs it, sets the
 * fixed colours and keeps the engine's own tick icon. style() then sets the font, the checkbox
 * width and the checkmark each time a layout comes in, caching one sprite index per checkmark
 * path.
 */
#include "gui/game_skin.h"

#include "common/asset_file.h"
#include "gui/focus_frame_skin.h"
#include "gui/game_colours.h"
#include "gui/layout.h"

using namespace irr;

namespace {

// One default colour of the skin and the ARGB value it is given.
struct SkinColour {
    gui::EGUI_DEFAULT_COLOR which;
    u32 argb;
};

// White text on dark grey, grey for the disabled "Resume".
const SkinColour SkinColours[] = {
    {gui::EGDC_BUTTON_TEXT, 0xffffffff},   {gui::EGDC_GRAY_TEXT, 0xff7f7f7f},
    {gui::EGDC_WINDOW_SYMBOL, 0xffffffff}, {gui::EGDC_3D_FACE, 0xff3f3f3f},
    {gui::EGDC_3D_HIGH_LIGHT, 0xff3f3f3f}, {gui::EGDC_3D_SHADOW, 0xff272729},
    {gui::EGDC_EDITABLE, 0xff3f3f3f},      {gui::EGDC_FOCUSED_EDITABLE, 0xff3f3f3f},
};

}  // namespace

GameSkin::GameSkin(gui::IGUIEnvironment* environment) : env(environment) {
    skin = new FocusFrameSkin(env->getSkin(), env, PromptYellow);
    env->setSkin(skin);
    // The environment took its own reference in setSkin(), so after this drop it alone owns the
    // skin, and the pointer lasts as long as the environment keeps it.
    skin->drop();
    // Read before any checkmark sprite is set, so this is the engine's own tick, used whenever an
    // image or the sprite bank is missing.
    defaultTick = skin->getIcon(gui::EGDI_CHECK_BOX_CHECKED);
    for (const SkinColour& colour : SkinColours) {
        skin->setColor(colour.which, video::SColor(colour.argb));
    }
}

void GameSkin::style(const Layout& layout, gui::IGUIFont* font) {
    skin->setFont(font, gui::EGDF_DEFAULT);
    skin->setSize(gui::EGDS_CHECK_BOX_WIDTH, layout.checkBoxWidth);
    // Without the image or a sprite bank the skin keeps its own tick.
    const std::string path = layout.checkmarkPath;
    // A path that failed once is cached too, mapped to the engine's tick, so it is not tried
    // again.
    auto known = checkmarkSprites.find(path);
    if (known == checkmarkSprites.end()) {
        gui::IGUISpriteBank* sprites = skin->getSpriteBank();
        video::ITexture* checkmark = assetReadable(*env->getFileSystem(), layout.checkmarkPath)
                                         ? env->getVideoDriver()->getTexture(layout.checkmarkPath)
                                         : nullptr;
        // Both the bank and the texture are needed; without either, the path is recorded with the
        // engine's tick.
        const u32 tick =
            sprites && checkmark ? static_cast<u32>(sprites->addTextureAsSprite(checkmark)) : defaultTick;
        known = checkmarkSprites.emplace(path, tick).first;
    }
    skin->setIcon(gui::EGDI_CHECK_BOX_CHECKED, known->second);
}
