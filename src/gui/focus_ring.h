#pragma once

#include <irrlicht.h>

#include <vector>

class FocusFrameSkin;

// The keyboard's walk over one screen's controls, for a player without a
// mouse: Tab and Down step forwards, Shift+Tab and Up backwards, over the
// shown, enabled controls in the screen's order, wrapping at either end.
// The control so focused is framed; Enter and Space then press it (the
// engine's own buttons and checkbox do that).
class FocusRing {
public:
    FocusRing(irr::gui::IGUIEnvironment* env, FocusFrameSkin* skin) : env(env), skin(skin) {}

    // The controls the walk visits, in order.
    void setOrder(std::vector<irr::gui::IGUIElement*> controls) { order = std::move(controls); }
    // A walking key moves the focus as it goes down (a held key repeats
    // presses); its release is taken too, so the engine's own Tab handling
    // never sees these keys. True when `event` was such a key.
    bool onKey(const irr::SEvent& event);
    // Nothing focused. A clicked control keeps the engine's focus even once
    // hidden, and Space or Return would then work it unseen (a hidden "Music
    // On" toggling the music): every screen starts and ends with this.
    void clear();
    // One step forwards or backwards.
    void step(bool backwards);

private:
    irr::gui::IGUIEnvironment* env;
    FocusFrameSkin* skin;
    std::vector<irr::gui::IGUIElement*> order;
};
