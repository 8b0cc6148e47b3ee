#include "common/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "common/log.h"

int openRegularFile(const char* path, const char* otherwise) {
    const int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    // A socket cannot be opened at all: without a descriptor the name is
    // looked at instead, only to say why it is not read.
    struct stat status {};
    const bool exists = fd >= 0 ? fstat(fd, &status) == 0 : stat(path, &status) == 0;
    const bool regular = exists && S_ISREG(status.st_mode);
    if (fd >= 0 && regular) {
        // Reads of a regular file never block anyway; the flag is only
        // dropped so that the file reads like any other.
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
        return fd;
    }
    if (exists && !regular) {
        const std::string line = std::string(path) + " is not a regular file; " + otherwise;
        logMessage(line.c_str());
    }
    if (fd >= 0) {
        close(fd);
    }
    return -1;
}

bool isRegularFile(const char* path, const char* otherwise) {
    const int fd = openRegularFile(path, otherwise);
    if (fd < 0) {
        return false;
    }
    close(fd);
    return true;
}
