#pragma once

#include <irrlicht.h>

// The engine's skin with one addition: the control the keyboard has focused
// is ringed by a frame, so a player without a mouse sees what Enter or Space
// will press. Every other call goes to the engine's skin unchanged. Focus a
// mouse click gives is not framed: a mouse player sees no ring.
class FocusFrameSkin : public irr::gui::IGUISkin {
public:
    // Wraps (and holds a reference on) `engineSkin`; asks `env` for the focus.
    FocusFrameSkin(irr::gui::IGUISkin* engineSkin, irr::gui::IGUIEnvironment* env, irr::video::SColor frameColour);
    ~FocusFrameSkin() override;
    FocusFrameSkin(const FocusFrameSkin&) = delete;
    FocusFrameSkin& operator=(const FocusFrameSkin&) = delete;

    // The control the keyboard moved the focus to, or null.
    void setKeyboardFocus(irr::gui::IGUIElement* element);
    // True while `element` holds the focus the keyboard gave it.
    bool frames(const irr::gui::IGUIElement* element) const;

    irr::video::SColor getColor(irr::gui::EGUI_DEFAULT_COLOR color) const override;
    void setColor(irr::gui::EGUI_DEFAULT_COLOR which, irr::video::SColor newColor) override;
    irr::s32 getSize(irr::gui::EGUI_DEFAULT_SIZE size) const override;
    const wchar_t* getDefaultText(irr::gui::EGUI_DEFAULT_TEXT text) const override;
    void setDefaultText(irr::gui::EGUI_DEFAULT_TEXT which, const wchar_t* newText) override;
    void setSize(irr::gui::EGUI_DEFAULT_SIZE which, irr::s32 size) override;
    irr::gui::IGUIFont* getFont(irr::gui::EGUI_DEFAULT_FONT which) const override;
    void setFont(irr::gui::IGUIFont* font, irr::gui::EGUI_DEFAULT_FONT which) override;
    irr::gui::IGUISpriteBank* getSpriteBank() const override;
    void setSpriteBank(irr::gui::IGUISpriteBank* bank) override;
    irr::u32 getIcon(irr::gui::EGUI_DEFAULT_ICON icon) const override;
    void setIcon(irr::gui::EGUI_DEFAULT_ICON icon, irr::u32 index) override;
    void draw3DButtonPaneStandard(irr::gui::IGUIElement* element, const irr::core::recti& rect,
                                  const irr::core::recti* clip) override;
    void draw3DButtonPanePressed(irr::gui::IGUIElement* element, const irr::core::recti& rect,
                                 const irr::core::recti* clip) override;
    void draw3DSunkenPane(irr::gui::IGUIElement* element, irr::video::SColor bgcolor, bool flat, bool fillBackGround,
                          const irr::core::recti& rect, const irr::core::recti* clip) override;
    irr::core::recti draw3DWindowBackground(irr::gui::IGUIElement* element, bool drawTitleBar,
                                            irr::video::SColor titleBarColor, const irr::core::recti& rect,
                                            const irr::core::recti* clip,
                                            irr::core::recti* checkClientArea) override;
    void draw3DMenuPane(irr::gui::IGUIElement* element, const irr::core::recti& rect,
                        const irr::core::recti* clip) override;
    void draw3DToolBar(irr::gui::IGUIElement* element, const irr::core::recti& rect,
                       const irr::core::recti* clip) override;
    void draw3DTabButton(irr::gui::IGUIElement* element, bool active, const irr::core::recti& rect,
                         const irr::core::recti* clip, irr::gui::EGUI_ALIGNMENT alignment) override;
    void draw3DTabBody(irr::gui::IGUIElement* element, bool border, bool background, const irr::core::recti& rect,
                       const irr::core::recti* clip, irr::s32 tabHeight,
                       irr::gui::EGUI_ALIGNMENT alignment) override;
    void drawIcon(irr::gui::IGUIElement* element, irr::gui::EGUI_DEFAULT_ICON icon,
                  const irr::core::position2di position, irr::u32 starttime, irr::u32 currenttime, bool loop,
                  const irr::core::recti* clip) override;
    void draw2DRectangle(irr::gui::IGUIElement* element, const irr::video::SColor& color,
                         const irr::core::recti& pos, const irr::core::recti* clip) override;
    irr::gui::EGUI_SKIN_TYPE getType() const override;
    void serializeAttributes(irr::io::IAttributes* out, irr::io::SAttributeReadWriteOptions* options) const override;
    void deserializeAttributes(irr::io::IAttributes* in, irr::io::SAttributeReadWriteOptions* options) override;

private:
    void drawFrameIfFocused(irr::gui::IGUIElement* element);

    irr::gui::IGUISkin* engineSkin;
    irr::gui::IGUIEnvironment* env;
    irr::video::SColor frameColour;
    irr::gui::IGUIElement* keyboardFocus = nullptr;
};
