// The GUI controller: picks the font and checkmark for the display, styles
// the skin so every control looks alike, builds every screen's controls once
// and afterwards only shows and hides them.
#include "gui/screen_gui.h"

#include <vector>

#include "common/asset_file.h"
#include "common/log.h"
#include "gui/display_geometry.h"
#include "gui/focus_frame_skin.h"
#include "gui/focus_order.h"
#include "gui/game_colours.h"
#include "gui/gui_ids.h"

using namespace irr;

namespace {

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

ScreenGui::ScreenGui(IrrlichtDevice* device, Character* characterRecord, f32 depth) {
    init(device, characterRecord, depth);
}

ScreenGui::~ScreenGui() { character = nullptr; }

void ScreenGui::init(IrrlichtDevice* device, Character* characterRecord, f32 depth) {
    character = characterRecord;
    videoDriver = device->getVideoDriver();
    guiEnv = device->getGUIEnvironment();
    sceneManager = device->getSceneManager();
    // Our skin wraps the engine's so the keyboard's focus can be drawn.
    focusSkin = new FocusFrameSkin(guiEnv->getSkin(), guiEnv, PromptYellow);
    guiEnv->setSkin(focusSkin);
    focusSkin->drop();
    skin = guiEnv->getSkin();
    build(depth);
}

// Everything that depends on the screen's size: the display class with its
// font and checkmark, and every control.
void ScreenGui::build(f32 depth) {
    textDepth = depth;
    screenWidth = static_cast<s32>(videoDriver->getScreenSize().Width);
    screenHeight = static_cast<s32>(videoDriver->getScreenSize().Height);
    displayClass = classifyDisplay(screenWidth, screenHeight);
    loadFont();
    styleSkin();
    createElements();
}

// Text scene nodes keep the font they were made with, so a new size means
// new controls; the old ones are removed first.
void ScreenGui::layOut(f32 depth, ScreenState shown) {
    const bool ticked = musicCheckBox->isChecked();
    gui::IGUIElement* const focused = guiEnv->getFocus();
    const s32 focusedId = focused ? focused->getID() : GuiIdNone;
    const bool framed = focusSkin->frames(focused);
    const bool promptShown = blinkNode && blinkNode->isVisible();
    const bool dismissed = promptDismissed;
    clearFocus();
    removeElements();
    build(depth);
    musicCheckBox->setChecked(ticked);
    if (dismissed) {
        retirePrompt();
    } else if (blinkNode) {
        blinkNode->setVisible(promptShown);
    }
    switch (shown) {
    case ScreenMenu:
        showMenu();
        break;
    case ScreenOptions:
        showOptions();
        break;
    case ScreenCharacterSheet:
        showCharacterSheet();
        break;
    case ScreenSplash:
    case ScreenTitle:
    case ScreenPlaying:
        break;
    }
    gui::IGUIElement* const refocused = getElement(focusedId);
    if (refocused && refocused->isVisible()) {
        guiEnv->setFocus(refocused);
        focusSkin->setKeyboardFocus(framed ? refocused : nullptr);
    }
}

void ScreenGui::removeElements() {
    for (auto it = buttonsById.getIterator(); !it.atEnd(); it++) {
        it->getValue()->remove();
    }
    buttonsById.clear();
    promptText->remove();
    for (SheetLine& line : sheet) {
        line.label->remove();
        line.value->remove();
        line = SheetLine();
    }
}

// Falls back to the engine's own font, so every text still shows and the
// layout measures whatever font is in use.
void ScreenGui::loadFont() {
    io::IFileSystem& files = *guiEnv->getFileSystem();
    font = assetReadable(files, FontPaths[displayClass]) ? guiEnv->getFont(FontPaths[displayClass]) : nullptr;
    if (!font) {
        logMessage("The game font could not be loaded; using the built-in font");
        font = guiEnv->getBuiltInFont();
    }
}

void ScreenGui::styleSkin() {
    skin->setFont(font, gui::EGDF_DEFAULT);
    skin->setSize(gui::EGDS_CHECK_BOX_WIDTH, screenWidth / 32);
    // Without the image or a sprite bank the skin keeps its own tick.
    gui::IGUISpriteBank* sprites = skin->getSpriteBank();
    const char* const checkmarkPath = CheckmarkPaths[displayClass];
    video::ITexture* checkmark =
        assetReadable(*guiEnv->getFileSystem(), checkmarkPath) ? videoDriver->getTexture(checkmarkPath) : nullptr;
    if (sprites && checkmark) {
        const s32 sprite = sprites->addTextureAsSprite(checkmark);
        skin->setIcon(gui::EGDI_CHECK_BOX_CHECKED, static_cast<u32>(sprite));
    }
    for (const SkinColour& colour : SkinColours) {
        skin->setColor(colour.which, video::SColor(colour.argb));
    }
}

void ScreenGui::createElements() {
    createPrompt();
    createMenu();
    createOptions();
    buildCharacterSheet();
}

void ScreenGui::showState(ScreenState state) {
    switch (state) {
    case ScreenMenu:
        clearFocus();
        hideCharacterSheet();
        hideOptions();
        showMenu();
        // The prompt belongs to the title screen, which never comes back.
        retirePrompt();
        break;
    case ScreenCharacterSheet:
        clearFocus();
        hideMenu();
        showCharacterSheet();
        break;
    case ScreenOptions:
        clearFocus();
        hideMenu();
        showOptions();
        break;
    case ScreenSplash:
    case ScreenTitle:
    case ScreenPlaying:
        break;
    }
}

void ScreenGui::toggleBlink() {
    if (blinkNode) {
        blinkNode->setVisible(!blinkNode->isVisible());
    }
}

void ScreenGui::moveFocus(bool backwards) {
    // Every control the keyboard can reach, top to bottom per screen; only
    // the shown screen's are visible, so only they are candidates.
    gui::IGUIElement* const order[] = {startButton, resumeButton,  optionsButton,
                                       exitButton,  musicCheckBox, doneButton};
    std::vector<bool> usable;
    int current = -1;
    for (gui::IGUIElement* element : order) {
        usable.push_back(element->isVisible() && element->isEnabled());
        if (element == guiEnv->getFocus()) {
            current = static_cast<int>(usable.size()) - 1;
        }
    }
    const int next = nextFocusIndex(usable, current, backwards);
    if (next < 0) {
        return;
    }
    gui::IGUIElement* target = order[next];
    guiEnv->setFocus(target);
    focusSkin->setKeyboardFocus(target);
}

gui::IGUIElement* ScreenGui::getElement(s32 id) const {
    const auto* node = buttonsById.find(id);
    return node ? node->getValue() : nullptr;
}

// A clicked control keeps the keyboard focus even once hidden, and Space or
// Return would then work it unseen (a hidden "Music On" toggling the music).
// Every screen change therefore starts with nothing focused.
void ScreenGui::clearFocus() {
    guiEnv->setFocus(nullptr);
    focusSkin->setKeyboardFocus(nullptr);
}

core::vector3df ScreenGui::onTextPlane(f32 x, f32 y) const {
    return core::vector3df(x, y, TextPlaneDistance + textDepth);
}

// The screen pixel a point of the scene lands on, through the active camera.
core::position2di ScreenGui::project(const core::vector3df& point) const {
    return sceneManager->getSceneCollisionManager()->getScreenCoordinatesFrom3DPosition(point, nullptr, false);
}

gui::IGUIButton* ScreenGui::addButton(const core::recti& box, s32 id, const wchar_t* caption) {
    gui::IGUIButton* button = guiEnv->addButton(box, nullptr, id, caption, nullptr);
    registerElement(id, button);
    return button;
}

// The first element registered under an id stays; a later one is ignored.
void ScreenGui::registerElement(s32 id, gui::IGUIElement* element) { buttonsById.insert(id, element); }

scene::ITextSceneNode* ScreenGui::addText(const wchar_t* text, video::SColor colour, f32 x, f32 y) {
    return sceneManager->addTextSceneNode(font, text, colour, nullptr, onTextPlane(x, y), -1);
}
