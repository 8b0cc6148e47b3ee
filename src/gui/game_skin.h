#pragma once

#include <irrlicht.h>

#include <map>
#include <string>

class FocusFrameSkin;
struct Layout;

// The one look of every button and checkbox: the engine's skin wrapped so
// the keyboard's focus is framed (focus_frame_skin.h), with the game's
// font, colours, checkbox square and checkmark for a layout.
class GameSkin {
public:
    // Puts the game's skin in place of the environment's own.
    explicit GameSkin(irr::gui::IGUIEnvironment* env);

    FocusFrameSkin* focusFrames() const { return skin; }
    // The font, the checkbox square and the checkmark of `layout`. Each
    // checkmark image joins the skin's sprite bank once, the first time a
    // layout needs it: laying out again, at any size, adds nothing.
    void style(const Layout& layout, irr::gui::IGUIFont* font);

private:
    irr::gui::IGUIEnvironment* env;
    FocusFrameSkin* skin;
    irr::u32 defaultTick = 0;  // the engine's own, for a checkmark that is missing
    std::map<std::string, irr::u32> checkmarkSprites;
};
