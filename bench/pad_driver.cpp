// pad_driver: an LD_PRELOAD library that plugs virtual pads into the real
// game and works them for a test, through SDL's own virtual joysticks, so
// that the game reads them the way it reads a pad in a USB port. The game
// is not changed for it.
//
// With QS_PAD_SOCKET set, it listens on that Unix socket on a thread of its
// own and answers one line for each line of a connected test:
//   plug             -> "plugged" once the game has opened the pad
//   press BUTTON     -> "ok" once the game has read it (SDL's names: a, b,
//                       start, dpdown, ...)
//   release BUTTON   -> "ok" likewise
//   axis AXIS VALUE  -> "ok"  (leftx, lefty, ...; -32768 to 32767)
//   unplug           -> "ok"  (also with no pad in)
// or "error: ..." when it cannot. It touches SDL only once the game has
// started SDL's controllers, and then only through SDL's joystick calls,
// which SDL guards with its own lock.
#include <SDL.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "virtual_pad.h"

namespace {

using Clock = std::chrono::steady_clock;

// Waits up to 20 s for `done()`; polling, as SDL gives nothing to wait on.
template <typename Done>
bool waitFor(Done done) {
    const Clock::time_point end = Clock::now() + std::chrono::seconds(20);
    while (!done()) {
        if (Clock::now() > end) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

std::string answer(const std::string& line, std::unique_ptr<VirtualPad>& pad) {
    std::istringstream words(line);
    std::string command;
    std::string name;
    int value = 0;
    words >> command >> name >> value;
    if (command == "plug") {
        if (!waitFor([] { return SDL_WasInit(SDL_INIT_GAMECONTROLLER) != 0; })) {
            return "error: the game never started SDL's game controllers";
        }
        pad = std::make_unique<VirtualPad>("Quarrystone test pad");
        if (!pad->plugged()) {
            return std::string("error: ") + SDL_GetError();
        }
        return waitFor([&pad] { return pad->openedAsController(); })
                   ? "plugged"
                   : "error: the game did not open the pad";
    }
    if (command == "unplug") {
        pad.reset();
        return "ok";
    }
    if (!pad) {
        return "error: no pad plugged in";
    }
    if (command == "press" || command == "release") {
        const SDL_GameControllerButton button = SDL_GameControllerGetButtonFromString(name.c_str());
        if (button == SDL_CONTROLLER_BUTTON_INVALID) {
            return "error: no button " + name;
        }
        // SDL's virtual pads are read as a state at each update, not as a
        // queue of changes: a press and release that both fall between two
        // of the game's reads would never reach it. Answer once it has.
        const bool down = command == "press";
        pad->set(button, down);
        return waitFor([&] { return pad->read(button, down); }) ? "ok" : "error: the game did not read " + name;
    }
    if (command == "axis") {
        const SDL_GameControllerAxis axis = SDL_GameControllerGetAxisFromString(name.c_str());
        if (axis == SDL_CONTROLLER_AXIS_INVALID) {
            return "error: no axis " + name;
        }
        pad->set(axis, static_cast<Sint16>(value));
        return "ok";
    }
    return "error: no command " + command;
}

void serve(int listener) {
    // The game's stop signals are its main thread's to take.
    sigset_t all;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, nullptr);
    std::unique_ptr<VirtualPad> pad;
    for (;;) {
        const int connection = accept(listener, nullptr, nullptr);
        if (connection < 0) {
            return;
        }
        std::string pending;
        char buffer[256];
        ssize_t got = 0;
        while ((got = read(connection, buffer, sizeof buffer)) > 0) {
            pending.append(buffer, static_cast<size_t>(got));
            size_t end = 0;
            while ((end = pending.find('\n')) != std::string::npos) {
                const std::string reply = answer(pending.substr(0, end), pad) + "\n";
                pending.erase(0, end + 1);
                if (write(connection, reply.data(), reply.size()) < 0) {
                    break;
                }
            }
        }
        close(connection);
    }
}

__attribute__((constructor)) void startPadDriver() {
    const char* path = getenv("QS_PAD_SOCKET");
    if (!path || strlen(path) >= sizeof(sockaddr_un::sun_path)) {
        return;
    }
    // A launcher preloaded with it (taskset, say) bound the path before it
    // ran the game: the game takes it over.
    unlink(path);
    const int listener = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    strcpy(address.sun_path, path);
    if (listener < 0 || bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(listener, 1) != 0) {
        perror("pad_driver");
        return;
    }
    // Detached: it ends with the game.
    std::thread(serve, listener).detach();
}

}  // namespace
