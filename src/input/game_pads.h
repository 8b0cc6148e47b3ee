#pragma once

#include <irrlicht.h>

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

#include "common/key_repeat.h"
#include "input/held_keys.h"

struct _SDL_GameController;
union SDL_Event;

// The game controllers, through SDL's mappings, played as the keyboard is:
// each pad's input goes to the engine device as the very key events the
// keyboard sends, so every screen answers a pad exactly as it answers the
// keys.
//
//   A, Start            Space   (leaves the title, presses the framed control)
//   B                   Escape  (back where Escape goes back)
//   D-pad, left stick   Up, Down, Left, Right, repeating while held as a key does
//
// Pads plugged in at the start or at any time later are opened, one pulled
// out is let go without a word; any of them drives the game. While the
// game does not have the keyboard focus, pad input goes nowhere.
//
// SDL offers nothing to wait on for a pad, so the loop must give the pads a
// turn as msUntilNextRead() says: often while a pad is in use, less often
// while it rests, seldom while none is plugged in.
class GamePads {
public:
    using Clock = std::chrono::steady_clock;

    // Starts SDL's game controllers, once in the process, on the calling
    // thread. Call it on the game's thread before the sound device's thread
    // starts: SDL counts the starts and quits of its parts in plain
    // counters, which a start or quit on that thread must never meet. Logs
    // one line when SDL cannot start them; the game goes on without pads.
    // `hasFocus` is asked, when pad input comes, whether the game has the
    // keyboard focus.
    GamePads(irr::IrrlichtDevice* device, KeyRepeat repeat, std::function<bool()> hasFocus);
    // Closes the pads. SDL's controllers stay started for the rest of the
    // process: a quit could meet the sound device's thread, which may still
    // be inside SDL.
    ~GamePads();
    GamePads(const GamePads&) = delete;
    GamePads& operator=(const GamePads&) = delete;

    // Reads what the pads did (plugged in, pulled out, pressed) and posts
    // the keys to the device, when the pads are due; cheap otherwise.
    void readInput(Clock::time_point now);
    // Milliseconds until readInput() is due again; none if it never is
    // (SDL's controllers could not start).
    std::optional<long> msUntilNextRead(Clock::time_point now) const;
    // The pads open now.
    std::size_t count() const { return pads.size(); }

private:
    struct Pad {
        int instance;
        _SDL_GameController* controller;
        bool stickHeld[4];  // up, down, left, right
    };

    void handle(const SDL_Event& event, Clock::time_point now, std::vector<KeyChange>& keys);
    void openNewPads();
    void close(int instance);
    Pad* find(int instance);
    void moveStick(Pad& pad, int axis, int value, Clock::time_point now, std::vector<KeyChange>& keys);
    void post(const std::vector<KeyChange>& keys);

    irr::IrrlichtDevice* device;
    std::function<bool()> hasFocus;
    bool started = false;
    std::vector<Pad> pads;
    std::vector<int> refused;  // pads that could not be opened
    HeldKeys held;
    Clock::time_point nextPoll{};
    Clock::time_point lastInput{};  // the last button or stick move of a pad
};
