/*
 * Gives the screens one place to make and place controls for a layout. Points on the text plane
 * are projected through the camera to pixels, and each box is sized from the font's "X". New
 * buttons and text nodes start hidden, so that entering a screen is what shows them.
 */
#include "gui/stage.h"

#include "gui/control_layout.h"

using namespace irr;

Stage::Stage(IrrlichtDevice* device, const Layout& layout, gui::IGUIFont* font)
    : guiEnv(device->getGUIEnvironment()),
      sceneManager(device->getSceneManager()),
      shape(layout),
      textFont(font),
      letter(font->getDimension(L"X")) {}

core::vector3df Stage::onTextPlane(f32 x, f32 y) const { return core::vector3df(x, y, shape.textZ()); }

core::position2di Stage::project(const core::vector3df& point) const {
    // No camera is passed, so the scene manager's active camera does the projection.
    return sceneManager->getSceneCollisionManager()->getScreenCoordinatesFrom3DPosition(point, nullptr, false);
}

core::recti Stage::controlBox(f32 y) const { return controlRect(letter, project(onTextPlane(0.0f, y))); }

gui::IGUIButton* Stage::addButton(const core::recti& box, s32 id, const wchar_t* caption) const {
    gui::IGUIButton* button = guiEnv->addButton(box, nullptr, id, caption, nullptr);
    button->setVisible(false);
    return button;
}

scene::ITextSceneNode* Stage::addText(const wchar_t* text, video::SColor colour, f32 x, f32 y) const {
    scene::ITextSceneNode* node =
        sceneManager->addTextSceneNode(textFont, text, colour, nullptr, onTextPlane(x, y), -1);
    node->setVisible(false);
    return node;
}

scene::ITextSceneNode* placeText(scene::ITextSceneNode* node, const Stage& stage, const wchar_t* text,
                                 video::SColor colour, f32 x, f32 y) {
    // A null node counts as hidden, so text placed for the first time starts hidden.
    const bool shown = node && node->isVisible();
    if (node) {
        node->remove();
    }
    scene::ITextSceneNode* placed = stage.addText(text, colour, x, y);
    placed->setVisible(shown);
    return placed;
}
