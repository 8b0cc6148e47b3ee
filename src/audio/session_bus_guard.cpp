/*
 * Sets DBUS_SESSION_BUS_ADDRESS to "disabled:" only when it was unset and no user bus socket
 * exists, and unsets it on destruction unless keep() cleared active.
 */
#include "audio/session_bus_guard.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace {

bool userBusExists() {
    const char* runtimeDir = std::getenv("XDG_RUNTIME_DIR");
    if (runtimeDir == nullptr) {
        return false;
    }
    struct stat st {};
    const std::string socketPath = std::string(runtimeDir) + "/bus";
    // Only a socket owned by the calling user counts as a bus; an unset XDG_RUNTIME_DIR means
    // none.
    return stat(socketPath.c_str(), &st) == 0 && S_ISSOCK(st.st_mode) && st.st_uid == getuid();
}

}  // namespace

SessionBusGuard::SessionBusGuard() : active(std::getenv("DBUS_SESSION_BUS_ADDRESS") == nullptr && !userBusExists()) {
    if (active) {
        setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
    }
}

SessionBusGuard::~SessionBusGuard() {
    if (active) {
        unsetenv("DBUS_SESSION_BUS_ADDRESS");
    }
}
