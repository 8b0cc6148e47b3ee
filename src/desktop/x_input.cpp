/*
 * Turns X key, button and motion events on the game's window into the engine's SEvent records.
 * Keys go through keyFor, which maps the letter, digit, keypad-digit and F1 to F12 ranges by
 * offset and other keysyms through a short table; a keysym with no match yields
 * KEY_KEY_CODES_COUNT, which makes translation return false so the caller drops the event. Buttons
 * and motion take the held buttons and modifiers from the X state field, and button events then
 * adjust for the button that changed. isFullscreenKey stands apart and looks at the unshifted
 * keysym only.
 */
#include "desktop/x_input.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

using namespace irr;

namespace {

struct KeyName {
    KeySym symbol;
    EKEY_CODE key;
};

// The keys a player may press in the game's screens and the GUI's controls.
// Three to a row, read across.
// clang-format off
const KeyName NamedKeys[] = {
    {XK_space, KEY_SPACE},       {XK_Return, KEY_RETURN},    {XK_KP_Enter, KEY_RETURN},
    {XK_Escape, KEY_ESCAPE},     {XK_Tab, KEY_TAB},          {XK_ISO_Left_Tab, KEY_TAB},
    {XK_BackSpace, KEY_BACK},    {XK_Delete, KEY_DELETE},    {XK_Insert, KEY_INSERT},
    {XK_Up, KEY_UP},             {XK_Down, KEY_DOWN},        {XK_Left, KEY_LEFT},
    {XK_Right, KEY_RIGHT},       {XK_Home, KEY_HOME},        {XK_End, KEY_END},
    {XK_Prior, KEY_PRIOR},       {XK_Next, KEY_NEXT},        {XK_Shift_L, KEY_LSHIFT},
    {XK_Shift_R, KEY_RSHIFT},    {XK_Control_L, KEY_LCONTROL}, {XK_Control_R, KEY_RCONTROL},
    {XK_Alt_L, KEY_LMENU},       {XK_Alt_R, KEY_RMENU},      {XK_Pause, KEY_PAUSE},
};
// clang-format on

EKEY_CODE keyFor(KeySym symbol) {
    // Either case of a letter gives one key code: XK_c and XK_C both give KEY_KEY_A + 2, that is
    // KEY_KEY_C, since the engine's letter codes run in order.
    if (symbol >= XK_a && symbol <= XK_z) {
        return static_cast<EKEY_CODE>(KEY_KEY_A + (symbol - XK_a));
    }
    if (symbol >= XK_A && symbol <= XK_Z) {
        return static_cast<EKEY_CODE>(KEY_KEY_A + (symbol - XK_A));
    }
    if (symbol >= XK_0 && symbol <= XK_9) {
        return static_cast<EKEY_CODE>(KEY_KEY_0 + (symbol - XK_0));
    }
    // With the usual keymap, keypad digits arrive only with Num Lock on; otherwise XLookupString
    // gives keypad movement keysyms, which match nothing here.
    if (symbol >= XK_KP_0 && symbol <= XK_KP_9) {
        return static_cast<EKEY_CODE>(KEY_NUMPAD0 + (symbol - XK_KP_0));
    }
    if (symbol >= XK_F1 && symbol <= XK_F12) {
        return static_cast<EKEY_CODE>(KEY_F1 + (symbol - XK_F1));
    }
    for (const KeyName& named : NamedKeys) {
        if (named.symbol == symbol) {
            return named.key;
        }
    }
    // No code: translateKey then reports false.
    return KEY_KEY_CODES_COUNT;
}

// X numbers the middle button 2 and the right one 3, hence Button3Mask maps to EMBSM_RIGHT.
u32 buttonStates(unsigned int state) {
    u32 buttons = 0;
    buttons |= (state & Button1Mask) ? EMBSM_LEFT : 0;
    buttons |= (state & Button3Mask) ? EMBSM_RIGHT : 0;
    buttons |= (state & Button2Mask) ? EMBSM_MIDDLE : 0;
    return buttons;
}

// The event comes by value because XLookupString wants a writable pointer.
bool translateKey(XKeyEvent key, SEvent& out) {
    char text[8] = {};
    KeySym symbol = NoSymbol;
    const int length = XLookupString(&key, text, sizeof text, &symbol, nullptr);
    out.EventType = EET_KEY_INPUT_EVENT;
    out.KeyInput.PressedDown = key.type == KeyPress;
    out.KeyInput.Shift = (key.state & ShiftMask) != 0;
    out.KeyInput.Control = (key.state & ControlMask) != 0;
    // Only a one-byte result becomes Char, read as an unsigned byte so that codes from 128 up stay
    // positive; keys with no text, such as arrows, give 0.
    out.KeyInput.Char = length == 1 ? static_cast<wchar_t>(static_cast<unsigned char>(text[0])) : 0;
    out.KeyInput.Key = keyFor(symbol);
    // out is filled even for keys without a code, so the caller must heed the false.
    return out.KeyInput.Key != KEY_KEY_CODES_COUNT;
}

// A press or release changes the button state that X reports as it was
// just before the event; the engine reports it as it is after.
bool translateButton(const XButtonEvent& button, SEvent& out) {
    const bool down = button.type == ButtonPress;
    out.EventType = EET_MOUSE_INPUT_EVENT;
    out.MouseInput.X = button.x;
    out.MouseInput.Y = button.y;
    out.MouseInput.Shift = (button.state & ShiftMask) != 0;
    out.MouseInput.Control = (button.state & ControlMask) != 0;
    out.MouseInput.Wheel = 0.0f;
    u32 states = buttonStates(button.state);
    switch (button.button) {
    case Button1:
        out.MouseInput.Event = down ? EMIE_LMOUSE_PRESSED_DOWN : EMIE_LMOUSE_LEFT_UP;
        // Example: a left press with no button held has a state without Button1Mask, so states
        // goes from 0 to EMBSM_LEFT; its release has Button1Mask set, and the bit is cleared.
        states = down ? (states | EMBSM_LEFT) : (states & ~EMBSM_LEFT);
        break;
    case Button3:
        out.MouseInput.Event = down ? EMIE_RMOUSE_PRESSED_DOWN : EMIE_RMOUSE_LEFT_UP;
        states = down ? (states | EMBSM_RIGHT) : (states & ~EMBSM_RIGHT);
        break;
    case Button2:
        out.MouseInput.Event = down ? EMIE_MMOUSE_PRESSED_DOWN : EMIE_MMOUSE_LEFT_UP;
        states = down ? (states | EMBSM_MIDDLE) : (states & ~EMBSM_MIDDLE);
        break;
    case Button4:
    case Button5:
        // One wheel step per press; the release means nothing.
        if (!down) {
            return false;
        }
        out.MouseInput.Event = EMIE_MOUSE_WHEEL;
        // Button 4 gives +1, button 5 gives -1.
        out.MouseInput.Wheel = button.button == Button4 ? 1.0f : -1.0f;
        break;
    default:
        // Any other button gives no event, and ButtonStates stays unset.
        return false;
    }
    out.MouseInput.ButtonStates = states;
    return true;
}

bool translateMotion(const XMotionEvent& motion, SEvent& out) {
    out.EventType = EET_MOUSE_INPUT_EVENT;
    out.MouseInput.Event = EMIE_MOUSE_MOVED;
    out.MouseInput.X = motion.x;
    out.MouseInput.Y = motion.y;
    out.MouseInput.Wheel = 0.0f;
    out.MouseInput.Shift = (motion.state & ShiftMask) != 0;
    out.MouseInput.Control = (motion.state & ControlMask) != 0;
    // Motion changes no button, so the X state is already the current one.
    out.MouseInput.ButtonStates = buttonStates(motion.state);
    return true;
}

}  // namespace

bool translateXInput(const XEvent& event, SEvent& out) {
    switch (event.type) {
    case KeyPress:
    case KeyRelease:
        return translateKey(event.xkey, out);
    case ButtonPress:
    case ButtonRelease:
        return translateButton(event.xbutton, out);
    case MotionNotify:
        return translateMotion(event.xmotion, out);
    default:
        return false;
    }
}

bool isFullscreenKey(const XEvent& event) {
    if (event.type != KeyPress && event.type != KeyRelease) {
        return false;
    }
    // Copied because XLookupKeysym takes a writable pointer.
    XKeyEvent key = event.xkey;
    const KeySym symbol = XLookupKeysym(&key, 0);
    // Index 0 is the unshifted keysym, so Shift does not hide F11 or Return; Mod1Mask is the
    // modifier Alt usually sits on.
    return symbol == XK_F11 || ((symbol == XK_Return || symbol == XK_KP_Enter) && (key.state & Mod1Mask));
}
