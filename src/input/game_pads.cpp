#include "input/game_pads.h"

#include <SDL.h>

#include <algorithm>
#include <string>

#include "common/log.h"
#include "input/stick_zone.h"

using namespace irr;

namespace {

// A pad in use is read this often, so that a press shows within a frame and
// this much. Each read wakes the game, and a wake costs: one that rests
// (untouched for a few seconds) is read less often, its first press waits a
// little longer, and an untouched pad costs under a percent of a core.
// Without a pad, the slow look is only for one plugged in.
constexpr std::chrono::milliseconds PadPoll{8};
constexpr std::chrono::milliseconds RestingPadPoll{40};
constexpr std::chrono::seconds RestsAfter{3};
constexpr std::chrono::milliseconds PlugPoll{500};

struct ButtonKey {
    SDL_GameControllerButton button;
    EKEY_CODE key;
    bool repeats;
};

// Every other button (X, Y, Back, Guide, the shoulders, the sticks' clicks)
// does nothing, as the keys without a use do nothing.
const ButtonKey ButtonKeys[] = {
    {SDL_CONTROLLER_BUTTON_A, KEY_SPACE, false},         {SDL_CONTROLLER_BUTTON_START, KEY_SPACE, false},
    {SDL_CONTROLLER_BUTTON_B, KEY_ESCAPE, false},        {SDL_CONTROLLER_BUTTON_DPAD_UP, KEY_UP, true},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, KEY_DOWN, true},   {SDL_CONTROLLER_BUTTON_DPAD_LEFT, KEY_LEFT, true},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, KEY_RIGHT, true},
};

// The left stick's four directions, in the order of Pad::stickHeld; SDL's
// Y axis points down. Their holders follow the buttons' numbers.
struct StickKey {
    SDL_GameControllerAxis axis;
    int sign;
    EKEY_CODE key;
};
const StickKey StickKeys[] = {
    {SDL_CONTROLLER_AXIS_LEFTY, -1, KEY_UP},
    {SDL_CONTROLLER_AXIS_LEFTY, 1, KEY_DOWN},
    {SDL_CONTROLLER_AXIS_LEFTX, -1, KEY_LEFT},
    {SDL_CONTROLLER_AXIS_LEFTX, 1, KEY_RIGHT},
};
constexpr int FirstStickControl = SDL_CONTROLLER_BUTTON_MAX;

// The character the keyboard's event carries with the key.
wchar_t characterOf(EKEY_CODE key) {
    switch (key) {
    case KEY_SPACE:
        return L' ';
    case KEY_ESCAPE:
        return 0x1B;
    default:
        return 0;
    }
}

// SDL's start, once in the process (see the constructor).
bool startControllers() {
    static const bool started = [] {
        // Otherwise SDL takes SIGINT and SIGTERM from the game.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
            logMessage(("Game controllers cannot be used: " + std::string(SDL_GetError())).c_str());
            return false;
        }
        return true;
    }();
    return started;
}

std::vector<SDL_Event> takeControllerEvents() {
    std::vector<SDL_Event> events;
    SDL_Event batch[16];
    int count = 0;
    while ((count = SDL_PeepEvents(batch, 16, SDL_GETEVENT, SDL_CONTROLLERAXISMOTION, SDL_CONTROLLERSENSORUPDATE)) >
           0) {
        events.insert(events.end(), batch, batch + count);
    }
    return events;
}

int padOf(const SDL_Event& event) {
    switch (event.type) {
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        return event.cbutton.which;
    case SDL_CONTROLLERAXISMOTION:
        return event.caxis.which;
    default:
        return -1;
    }
}

// A pad pulled out lets go of its buttons and stick in SDL's eyes just
// before it goes, in the same batch of events: those releases are not the
// player's, and one of A would press whatever the game had framed.
bool isLettingGo(const SDL_Event& event, const std::vector<SDL_Event>& batch) {
    const int pad = padOf(event);
    return pad >= 0 && std::any_of(batch.begin(), batch.end(), [pad](const SDL_Event& other) {
               return other.type == SDL_CONTROLLERDEVICEREMOVED && other.cdevice.which == pad;
           });
}

}  // namespace

GamePads::GamePads(IrrlichtDevice* engine, KeyRepeat repeat, std::function<bool()> gameHasFocus)
    : device(engine), hasFocus(std::move(gameHasFocus)), started(startControllers()), held(repeat) {}

GamePads::~GamePads() {
    for (const Pad& pad : pads) {
        SDL_GameControllerClose(pad.controller);
    }
}

void GamePads::readInput(Clock::time_point now) {
    if (!started) {
        return;
    }
    std::vector<KeyChange> keys;
    if (now >= nextPoll) {
        SDL_PumpEvents();
        const std::vector<SDL_Event> events = takeControllerEvents();
        for (const SDL_Event& event : events) {
            if (padOf(event) >= 0) {
                lastInput = now;
            }
            if (!isLettingGo(event, events)) {
                handle(event, now, keys);
            }
        }
        // Each press comes twice, as the controller's and as the raw
        // joystick's; only the first is read.
        SDL_FlushEvents(SDL_JOYAXISMOTION, SDL_JOYBATTERYUPDATED);
        nextPoll = now + (pads.empty() ? PlugPoll : now - lastInput < RestsAfter ? PadPoll : RestingPadPoll);
    }
    held.repeatDue(now, keys);
    post(keys);
}

std::optional<long> GamePads::msUntilNextRead(Clock::time_point now) const {
    if (!started) {
        return std::nullopt;
    }
    Clock::time_point next = nextPoll;
    if (const std::optional<Clock::time_point> repeat = held.nextRepeat()) {
        next = std::min(next, *repeat);
    }
    return std::max(0L, static_cast<long>(std::chrono::ceil<std::chrono::milliseconds>(next - now).count()));
}

void GamePads::handle(const SDL_Event& event, Clock::time_point now, std::vector<KeyChange>& keys) {
    switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED:
        openNewPads();
        break;
    case SDL_CONTROLLERDEVICEREMOVED:
        close(event.cdevice.which);
        // SDL drops the news of a pad that came just before another one
        // went, while both wait to be read.
        openNewPads();
        break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
        if (!find(event.cbutton.which)) {
            break;
        }
        const HeldKeys::Holder holder{event.cbutton.which, event.cbutton.button};
        for (const ButtonKey& bound : ButtonKeys) {
            if (bound.button != event.cbutton.button) {
                continue;
            }
            if (event.type == SDL_CONTROLLERBUTTONDOWN) {
                held.press(holder, bound.key, bound.repeats, now, keys);
            } else {
                held.release(holder, keys);
            }
        }
        break;
    }
    case SDL_CONTROLLERAXISMOTION:
        if (Pad* pad = find(event.caxis.which)) {
            moveStick(*pad, event.caxis.axis, event.caxis.value, now, keys);
        }
        break;
    default:
        break;
    }
}

void GamePads::moveStick(Pad& pad, int axis, int value, Clock::time_point now, std::vector<KeyChange>& keys) {
    for (int direction = 0; direction < 4; ++direction) {
        const StickKey& bound = StickKeys[direction];
        if (bound.axis != axis) {
            continue;
        }
        bool& heldBefore = pad.stickHeld[direction];
        const bool holds = stickHolds(bound.sign * value, heldBefore);
        const HeldKeys::Holder holder{pad.instance, FirstStickControl + direction};
        if (holds && !heldBefore) {
            held.press(holder, bound.key, true, now, keys);
        } else if (!holds && heldBefore) {
            held.release(holder, keys);
        }
        heldBefore = holds;
    }
}

// Opens every controller not open yet: the news of a pad names it by an
// index that moves when another pad goes before the news is read, and SDL
// may tell of the same pad twice (once as its controllers start, once as
// it finds the pad). A pad that cannot be opened is named once.
void GamePads::openNewPads() {
    for (int index = 0; index < SDL_NumJoysticks(); ++index) {
        const SDL_JoystickID instance = SDL_JoystickGetDeviceInstanceID(index);
        if (instance < 0 || !SDL_IsGameController(index) || find(instance) ||
            std::find(refused.begin(), refused.end(), instance) != refused.end()) {
            continue;
        }
        SDL_GameController* controller = SDL_GameControllerOpen(index);
        if (!controller) {
            const char* name = SDL_GameControllerNameForIndex(index);
            logMessage(("The game controller " + std::string(name ? name : "without a name") +
                        " cannot be used: " + SDL_GetError())
                           .c_str());
            refused.push_back(instance);
            continue;
        }
        pads.push_back({instance, controller, {false, false, false, false}});
    }
}

void GamePads::close(int instance) {
    Pad* pad = find(instance);
    if (!pad) {
        return;
    }
    held.forgetPad(instance);
    SDL_GameControllerClose(pad->controller);
    pads.erase(pads.begin() + (pad - pads.data()));
}

GamePads::Pad* GamePads::find(int instance) {
    const auto pad =
        std::find_if(pads.begin(), pads.end(), [instance](const Pad& open) { return open.instance == instance; });
    return pad == pads.end() ? nullptr : &*pad;
}

// Input that comes while another window has the keyboard focus goes
// nowhere, and what it held is forgotten: its release must not press what
// the game had framed.
void GamePads::post(const std::vector<KeyChange>& keys) {
    if (keys.empty()) {
        return;
    }
    if (!hasFocus()) {
        held.forgetAll();
        return;
    }
    for (const KeyChange& change : keys) {
        SEvent event{};
        event.EventType = EET_KEY_INPUT_EVENT;
        event.KeyInput.Key = change.key;
        event.KeyInput.PressedDown = change.down;
        event.KeyInput.Char = characterOf(change.key);
        device->postEventFromUser(event);
    }
}
