/*
 * Builds, once, every control the game shows over its backdrop, then hides them all; show() later
 * makes one screen's set visible and tick() blinks the title prompt. Every size comes from the
 * chosen font's "X", and every position from projecting a point on the text plane at depth textZ_
 * to screen pixels. The constructor's order matters: font_ and letterX_ are set first, and
 * styleSkin() runs before the checkbox, whose width reads the skin's tick-box size.
 */
#include "reference_gui.h"

#include <cmath>

// Only the numbers of where things stand: the game's layout is data both
// draw from; the drawing itself is this reference's own.
#include "gui/screen_layout.h"

using namespace irr;

namespace {

// Fonts and checkmarks by display class (screen diagonal up to 1439, up to
// 1920, above).
const char* const Fonts[3] = {"fonts/font_comic_16.xml", "fonts/font_comic_20.xml", "fonts/font_comic_24.xml"};
const char* const Checkmarks[3] = {"icons/checkmark_24.png", "icons/checkmark_32.png", "icons/checkmark_48.png"};

// The diagonal is truncated to a whole number. For example, 1920 x 1080 gives 2202.9, so 2202 and
// class 2; 1280 x 800 gives 1509, so class 1.
u32 displayClass(s32 width, s32 height) {
    const auto diagonal = static_cast<long long>(std::sqrt(static_cast<f32>(width * width + height * height)));
    return diagonal <= 1439 ? 0 : diagonal >= 1921 ? 2 : 1;
}

// pointButtons decides whether the sheet row gets its "+" and "-" buttons: only the four
// attributes do, giving eight buttons.
struct Row {
    const wchar_t* label;
    const wchar_t* value;
    bool pointButtons;
};

// The character sheet with the starting character.
// The character sheet with the starting character, top row first.
const Row SheetRows[SheetRowCount] = {
    {L"Brawn:", L"10", true},          {L"Agility:", L"10", true},
    {L"Brains:", L"10", true},         {L"Stamina:", L"10", true},
    {L"Hit Points:", L"10 / 10", false}, {L"Action Points:", L"5 / 5", false},
    {L"Defense:", L"5", false},        {L"Weapon:", L"Hands", false},
    {L"Damage:", L"1 - 3", false},     {L"Unspent Points:", L"10", false},
};

// Serves both the GUI element lists and the sheet's scene-node list, which share only setVisible.
template <typename Element>
void setVisible(const std::vector<Element*>& elements, bool visible) {
    for (Element* e : elements) e->setVisible(visible);
}

}  // namespace

ReferenceGui::ReferenceGui(IrrlichtDevice* device, const std::string& assets, f32 textDepth)
    : scene_(device->getSceneManager()), gui_(device->getGUIEnvironment()), textZ_(823.0f + textDepth) {
    video::IVideoDriver* driver = device->getVideoDriver();
    screenWidth_ = static_cast<s32>(driver->getScreenSize().Width);
    const u32 cls = displayClass(screenWidth_, static_cast<s32>(driver->getScreenSize().Height));
    font_ = gui_->getFont((assets + Fonts[cls]).c_str());
    // A missing font file falls back to the engine's built-in font rather than leaving font_ null.
    if (!font_) font_ = gui_->getBuiltInFont();
    letterX_ = font_->getDimension(L"X");
    styleSkin(assets, cls);

    prompt_ = scene_->addTextSceneNode(font_, L"Click the screen or press the spacebar to continue",
                                       video::SColor(0xffffff00), nullptr, core::vector3df(0, PromptY, textZ_));
    prompt_->setVisible(false);

    menu_ = {addButton(StartY, L"Start"), addButton(ResumeY, L"Resume"), addButton(OptionsY, L"Options"),
             addButton(ExitY, L"Exit")};
    // Resume starts disabled.
    menu_[1]->setEnabled(false);

    // "Music On": a control box, widened evenly where the tick square, a
    // gap of one "X" and the caption would not fit in it.
    options_.push_back(addButton(DoneY, L"Done"));
    const wchar_t* caption = L"Music On";
    // Example: with an "X" of 10 x 20, the box is 80 x 35; with a tick square of 60 and a caption
    // of 70, content is 140, so the box widens to 140 and left moves 30 further out, keeping it
    // centred.
    const core::position2di centre = project(0, MusicOnY);
    const s32 width = static_cast<s32>(8 * letterX_.Width);
    const s32 height = static_cast<s32>(letterX_.Height * 1.75);
    const s32 content = gui_->getSkin()->getSize(gui::EGDS_CHECK_BOX_WIDTH) + static_cast<s32>(letterX_.Width) +
                        static_cast<s32>(font_->getDimension(caption).Width);
    const s32 boxWidth = content > width ? content : width;
    const s32 left = centre.X - width / 2 - (content > width ? (content - width) / 2 : 0);
    const s32 top = centre.Y - height / 2;
    options_.push_back(gui_->addCheckBox(true, core::recti(left, top, left + boxWidth, top + height), nullptr, -1, caption));

    buildSheet();
    // Splash matches none of the control lists, so this hides every control and the prompt.
    show(ReferenceScreen::Splash, 0);
}

void ReferenceGui::styleSkin(const std::string& assets, u32 cls) {
    gui::IGUISkin* skin = gui_->getSkin();
    skin->setFont(font_);
    // The tick square is 1/32 of the screen width, e.g. 60 at 1920.
    skin->setSize(gui::EGDS_CHECK_BOX_WIDTH, screenWidth_ / 32);
    video::ITexture* checkmark = scene_->getVideoDriver()->getTexture((assets + Checkmarks[cls]).c_str());
    // Without a sprite bank or the texture, the skin keeps its default checkmark.
    if (skin->getSpriteBank() && checkmark)
        skin->setIcon(gui::EGDI_CHECK_BOX_CHECKED, static_cast<u32>(skin->getSpriteBank()->addTextureAsSprite(checkmark)));
    const std::pair<gui::EGUI_DEFAULT_COLOR, u32> colours[] = {
        {gui::EGDC_BUTTON_TEXT, 0xffffffff}, {gui::EGDC_GRAY_TEXT, 0xff7f7f7f}, {gui::EGDC_WINDOW_SYMBOL, 0xffffffff},
        {gui::EGDC_3D_FACE, 0xff3f3f3f},     {gui::EGDC_3D_HIGH_LIGHT, 0xff3f3f3f}, {gui::EGDC_3D_SHADOW, 0xff272729},
        {gui::EGDC_EDITABLE, 0xff3f3f3f},    {gui::EGDC_FOCUSED_EDITABLE, 0xff3f3f3f},
    };
    for (const auto& colour : colours) skin->setColor(colour.first, video::SColor(colour.second));
}

core::position2di ReferenceGui::project(f32 x, f32 y) const {
    // With no camera passed, the scene's active camera does the projection.
    return scene_->getSceneCollisionManager()->getScreenCoordinatesFrom3DPosition(core::vector3df(x, y, textZ_),
                                                                                  nullptr, false);
}

// 8 "X" wide, 1.75 "X" high, centred on the anchor (an odd height puts the
// extra pixel below).
gui::IGUIButton* ReferenceGui::addButton(f32 anchorY, const wchar_t* caption) {
    const core::position2di centre = project(0, anchorY);
    const u32 width = 8 * letterX_.Width;
    const u32 height = static_cast<u32>(letterX_.Height * 1.75);
    const s32 left = centre.X - static_cast<s32>(width / 2);
    const s32 top = centre.Y - static_cast<s32>(height / 2);
    return gui_->addButton(core::recti(left, top, left + static_cast<s32>(width), top + static_cast<s32>(height)),
                           nullptr, -1, caption);
}

// Brown labels, black values; beside each attribute a "+" and a "-" button,
// twice as wide as "X", centred 1.1 and 2.2 button widths right of the value
// (each step truncated on its own).
void ReferenceGui::buildSheet() {
    // Example: with an "X" of 10 x 20 and a value at x 500, the buttons are 20 wide; "+" centres
    // at 522 and "-" at 544, so their left edges are 512 and 534.
    const s32 width = static_cast<s32>(2 * letterX_.Width);
    const s32 height = static_cast<s32>(letterX_.Height);
    for (int i = 0; i < SheetRowCount; ++i) {
        const Row& row = SheetRows[i];
        // Rows step down the world's y axis as i grows.
        const f32 y = SheetTopRowY - SheetRowStep * static_cast<f32>(i);
        sheetTexts_.push_back(scene_->addTextSceneNode(font_, row.label, video::SColor(0xff73472f), nullptr,
                                                       core::vector3df(SheetLabelX, y, textZ_)));
        sheetTexts_.push_back(scene_->addTextSceneNode(font_, row.value, video::SColor(0xff000000), nullptr,
                                                       core::vector3df(SheetValueX, y, textZ_)));
        if (!row.pointButtons) continue;
        const core::position2di value = project(SheetValueX, y);
        const s32 top = value.Y - height / 2;
        const s32 plus = static_cast<s32>(value.X + 1.1 * width);
        const s32 minus = static_cast<s32>(plus + 1.1 * width);
        // "+" is pushed before "-", so sheetButtons_ holds the pairs in row order.
        for (const auto& button : {std::make_pair(plus, L"+"), std::make_pair(minus, L"-")}) {
            const s32 left = button.first - width / 2;
            sheetButtons_.push_back(
                gui_->addButton(core::recti(left, top, left + width, top + height), nullptr, -1, button.second));
        }
    }
}

void ReferenceGui::show(ReferenceScreen screen, u32 nowMs) {
    // Resetting blinkStart_ makes the blink count from entering the screen, so the hidden prompt
    // first appears after more than 500 ms.
    onTitle_ = screen == ReferenceScreen::Title;
    blinkStart_ = nowMs;
    prompt_->setVisible(false);
    setVisible(menu_, screen == ReferenceScreen::Menu);
    setVisible(options_, screen == ReferenceScreen::Options);
    setVisible(sheetButtons_, screen == ReferenceScreen::Sheet);
    setVisible(sheetTexts_, screen == ReferenceScreen::Sheet);
}

void ReferenceGui::tick(u32 nowMs) {
    // The u32 subtraction wraps modulo 2^32, so the elapsed time stays right even if nowMs wraps
    // past blinkStart_.
    if (!onTitle_ || nowMs - blinkStart_ <= 500) return;
    prompt_->setVisible(!prompt_->isVisible());
    blinkStart_ = nowMs;
}
