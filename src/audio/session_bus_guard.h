// SDL_InitSubSystem connects to the D-Bus session bus. With none (SSH, a bare
// X session, CI), libdbus autolaunches one: dbus-launch is forked from the
// whole game, which stalls the next frames, and the daemon outlives us. Audio
// needs no bus, so while SDL initialises, an unset address points nowhere;
// SDL then gives D-Bus up for the rest of the process. A bus libdbus would
// find by itself ($XDG_RUNTIME_DIR/bus) is left alone.
#pragma once

// Points an unset DBUS_SESSION_BUS_ADDRESS nowhere for as long as it lives,
// and unsets it again. Game thread only: the environment is not safe to
// change under other threads' reads.
class SessionBusGuard {
public:
    SessionBusGuard();
    ~SessionBusGuard();
    SessionBusGuard(const SessionBusGuard&) = delete;
    SessionBusGuard& operator=(const SessionBusGuard&) = delete;

    // Leaves the address set: for an SDL start given up on, which may still
    // read it any time later.
    void keep() { active = false; }

private:
    bool active;
};
