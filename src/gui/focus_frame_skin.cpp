// The focus frame: a ring in the prompt's colour around the control the
// keyboard focused, drawn by the skin when the control draws its pane.
#include "gui/focus_frame_skin.h"

using namespace irr;

namespace {

// The ring stands a little outside the control so it never covers the
// control's own border, caption or tick; both measures grow with the control.
core::recti ringOutside(const core::recti& control, s32& thickness) {
    const s32 height = control.getHeight();
    // Both floors keep a small control ringed, and the ring grows with height: a 28-pixel control
    // gets a 2-pixel ring reaching 4 pixels out, a 70-pixel one a 5-pixel ring reaching 12.
    thickness = core::max_(2, height / 14);
    const s32 reach = core::max_(2, height / 10) + thickness;
    // The outer edge lies reach pixels beyond the control on every side, so the gap between ring
    // and control is reach minus thickness, at least 2 pixels.
    return core::recti(control.UpperLeftCorner.X - reach, control.UpperLeftCorner.Y - reach,
                       control.LowerRightCorner.X + reach, control.LowerRightCorner.Y + reach);
}

}  // namespace

// The wrapped skin is grabbed here and dropped in the destructor, so it stays alive for as long as
// this wrapper does, even if the environment lets go of it.
FocusFrameSkin::FocusFrameSkin(gui::IGUISkin* skin, gui::IGUIEnvironment* environment, video::SColor colour)
    : engineSkin(skin), env(environment), frameColour(colour) {
    engineSkin->grab();
}

FocusFrameSkin::~FocusFrameSkin() { engineSkin->drop(); }

// Only the pointer is stored; the ring appears the next time the focused control draws its pane,
// and a null clears it.
void FocusFrameSkin::setKeyboardFocus(gui::IGUIElement* element) { keyboardFocus = element; }

bool FocusFrameSkin::frames(const gui::IGUIElement* element) const {
    // Both must match: a control the keyboard focused loses its ring once a mouse click moves the
    // engine's focus, and a control focused only by a click was never stored here.
    return element && element == keyboardFocus && element == env->getFocus();
}

void FocusFrameSkin::drawFrameIfFocused(gui::IGUIElement* element) {
    if (!frames(element)) {
        return;
    }
    s32 t = 0;
    // The ring is built from the element's whole absolute rectangle, not the pane rectangle the
    // caller drew, and t receives its thickness.
    const core::recti ring = ringOutside(element->getAbsolutePosition(), t);
    // Clipped to the parent's area, not the control's: the ring lies outside it.
    const gui::IGUIElement* parent = element->getParent();
    const core::recti parentArea = parent ? parent->getAbsoluteClippingRect() : core::recti();
    // A control with no parent gets a null clip, so its ring is drawn unclipped.
    const core::recti* clip = parent ? &parentArea : nullptr;
    const core::position2di& a = ring.UpperLeftCorner;
    const core::position2di& b = ring.LowerRightCorner;
    // Top and bottom bars span the full width; the side bars fit between them, so no corner is
    // drawn twice.
    const core::recti bars[] = {
        core::recti(a.X, a.Y, b.X, a.Y + t),          // top
        core::recti(a.X, b.Y - t, b.X, b.Y),          // bottom
        core::recti(a.X, a.Y + t, a.X + t, b.Y - t),  // left
        core::recti(b.X - t, a.Y + t, b.X, b.Y - t),  // right
    };
    for (const core::recti& bar : bars) {
        // Drawn through the wrapped skin in the frame's own colour, not in any colour the skin
        // holds.
        engineSkin->draw2DRectangle(element, frameColour, bar, clip);
    }
}

// From here the getters and setters forward unchanged, so fonts, sizes, colours and icons set on
// this wrapper are those of the wrapped skin.
video::SColor FocusFrameSkin::getColor(gui::EGUI_DEFAULT_COLOR color) const { return engineSkin->getColor(color); }

void FocusFrameSkin::setColor(gui::EGUI_DEFAULT_COLOR which, video::SColor newColor) {
    engineSkin->setColor(which, newColor);
}

s32 FocusFrameSkin::getSize(gui::EGUI_DEFAULT_SIZE size) const { return engineSkin->getSize(size); }

const wchar_t* FocusFrameSkin::getDefaultText(gui::EGUI_DEFAULT_TEXT text) const {
    return engineSkin->getDefaultText(text);
}

void FocusFrameSkin::setDefaultText(gui::EGUI_DEFAULT_TEXT which, const wchar_t* newText) {
    engineSkin->setDefaultText(which, newText);
}

void FocusFrameSkin::setSize(gui::EGUI_DEFAULT_SIZE which, s32 size) { engineSkin->setSize(which, size); }

gui::IGUIFont* FocusFrameSkin::getFont(gui::EGUI_DEFAULT_FONT which) const { return engineSkin->getFont(which); }

void FocusFrameSkin::setFont(gui::IGUIFont* font, gui::EGUI_DEFAULT_FONT which) { engineSkin->setFont(font, which); }

gui::IGUISpriteBank* FocusFrameSkin::getSpriteBank() const { return engineSkin->getSpriteBank(); }

void FocusFrameSkin::setSpriteBank(gui::IGUISpriteBank* bank) { engineSkin->setSpriteBank(bank); }

u32 FocusFrameSkin::getIcon(gui::EGUI_DEFAULT_ICON icon) const { return engineSkin->getIcon(icon); }

void FocusFrameSkin::setIcon(gui::EGUI_DEFAULT_ICON icon, u32 index) { engineSkin->setIcon(icon, index); }

// Buttons draw their pane with one of these two, depending on whether they
// are held down.
void FocusFrameSkin::draw3DButtonPaneStandard(gui::IGUIElement* element, const core::recti& rect,
                                              const core::recti* clip) {
    engineSkin->draw3DButtonPaneStandard(element, rect, clip);
    // After the engine's pane, so the ring is drawn over whatever the pane painted.
    drawFrameIfFocused(element);
}

void FocusFrameSkin::draw3DButtonPanePressed(gui::IGUIElement* element, const core::recti& rect,
                                             const core::recti* clip) {
    engineSkin->draw3DButtonPanePressed(element, rect, clip);
    // The pressed pane gets the ring too, so a held button stays framed.
    drawFrameIfFocused(element);
}

// The checkbox draws its tick square with this one.
void FocusFrameSkin::draw3DSunkenPane(gui::IGUIElement* element, video::SColor bgcolor, bool flat,
                                      bool fillBackGround, const core::recti& rect, const core::recti* clip) {
    engineSkin->draw3DSunkenPane(element, bgcolor, flat, fillBackGround, rect, clip);
    // Because the ring follows the element's rectangle, a checkbox is ringed around the whole
    // control, not just the tick square.
    drawFrameIfFocused(element);
}

core::recti FocusFrameSkin::draw3DWindowBackground(gui::IGUIElement* element, bool drawTitleBar,
                                                   video::SColor titleBarColor, const core::recti& rect,
                                                   const core::recti* clip, core::recti* checkClientArea) {
    // Windows, menus, toolbars and tabs get no ring: these draws forward without calling
    // drawFrameIfFocused.
    return engineSkin->draw3DWindowBackground(element, drawTitleBar, titleBarColor, rect, clip, checkClientArea);
}

void FocusFrameSkin::draw3DMenuPane(gui::IGUIElement* element, const core::recti& rect, const core::recti* clip) {
    engineSkin->draw3DMenuPane(element, rect, clip);
}

void FocusFrameSkin::draw3DToolBar(gui::IGUIElement* element, const core::recti& rect, const core::recti* clip) {
    engineSkin->draw3DToolBar(element, rect, clip);
}

void FocusFrameSkin::draw3DTabButton(gui::IGUIElement* element, bool active, const core::recti& rect,
                                     const core::recti* clip, gui::EGUI_ALIGNMENT alignment) {
    engineSkin->draw3DTabButton(element, active, rect, clip, alignment);
}

void FocusFrameSkin::draw3DTabBody(gui::IGUIElement* element, bool border, bool background, const core::recti& rect,
                                   const core::recti* clip, s32 tabHeight, gui::EGUI_ALIGNMENT alignment) {
    engineSkin->draw3DTabBody(element, border, background, rect, clip, tabHeight, alignment);
}

void FocusFrameSkin::drawIcon(gui::IGUIElement* element, gui::EGUI_DEFAULT_ICON icon,
                              const core::position2di position, u32 starttime, u32 currenttime, bool loop,
                              const core::recti* clip) {
    engineSkin->drawIcon(element, icon, position, starttime, currenttime, loop, clip);
}

void FocusFrameSkin::draw2DRectangle(gui::IGUIElement* element, const video::SColor& color, const core::recti& pos,
                                     const core::recti* clip) {
    // Forwarded only; drawFrameIfFocused calls the wrapped skin's draw2DRectangle directly, so its
    // bars never pass through this override.
    engineSkin->draw2DRectangle(element, color, pos, clip);
}

gui::EGUI_SKIN_TYPE FocusFrameSkin::getType() const { return engineSkin->getType(); }

void FocusFrameSkin::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const {
    // The saved attributes are the engine skin's alone; the frame colour and the focused control
    // are not among them.
    engineSkin->serializeAttributes(out, options);
}

void FocusFrameSkin::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options) {
    engineSkin->deserializeAttributes(in, options);
}
