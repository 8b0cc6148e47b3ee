#pragma once

#include <irrlicht.h>

#include "gui/layout.h"

// What the screens build and place their controls with, for one Layout: the
// engine's GUI and scene, the font chosen for the layout with its measure of
// "X" (every control is sized from it), and the projection of the text plane
// through the camera (every control is centred on a projected anchor).
class Stage {
public:
    // `font` is the layout's font, already loaded (or the engine's own).
    Stage(irr::IrrlichtDevice* device, const Layout& layout, irr::gui::IGUIFont* font);

    const Layout& layout() const { return shape; }
    irr::gui::IGUIFont* font() const { return textFont; }
    irr::gui::IGUIEnvironment* gui() const { return guiEnv; }
    irr::scene::ISceneManager* scene() const { return sceneManager; }
    // The width and height of "X" in the font.
    const irr::core::dimension2du& letterX() const { return letter; }

    // The point (x, y) of the text plane, in the scene.
    irr::core::vector3df onTextPlane(irr::f32 x, irr::f32 y) const;
    // The screen pixel a point of the scene lands on, through the active camera.
    irr::core::position2di project(const irr::core::vector3df& point) const;
    // A menu control's box, 8 "X" by 1.75 "X", centred on (0, y) of the text plane.
    irr::core::recti controlBox(irr::f32 y) const;

    // A hidden button, or a hidden text node on the text plane at (x, y).
    irr::gui::IGUIButton* addButton(const irr::core::recti& box, irr::s32 id, const wchar_t* caption) const;
    irr::scene::ITextSceneNode* addText(const wchar_t* text, irr::video::SColor colour, irr::f32 x,
                                        irr::f32 y) const;

private:
    irr::gui::IGUIEnvironment* guiEnv;
    irr::scene::ISceneManager* sceneManager;
    Layout shape;
    irr::gui::IGUIFont* textFont;
    irr::core::dimension2du letter;
};

// Text nodes keep the font they were made with: a node to be shown in another
// font is made again, in the same place and with the same visibility, and the
// old one removed. Returns the node to keep using.
irr::scene::ITextSceneNode* placeText(irr::scene::ITextSceneNode* node, const Stage& stage, const wchar_t* text,
                                      irr::video::SColor colour, irr::f32 x, irr::f32 y);
