#include "common/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <limits>

#include "common/log.h"

namespace {

// Why `path` could not be opened (`openErrno`): a name that is not there at
// all, or one that is there but cannot be opened.
FileCheck whyNotOpened(const char* path, int openErrno) {
    struct stat status {};
    if (lstat(path, &status) != 0) {
        return FileCheck::Missing;
    }
    // A socket cannot be opened at all; stat tells what else is there.
    if (openErrno != EACCES && stat(path, &status) == 0 && !S_ISREG(status.st_mode)) {
        return FileCheck::NotRegular;
    }
    return FileCheck::Unreadable;
}

}  // namespace

CheckedFile openCheckedFile(const char* path, uint64_t maxBytes) {
    const int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return {-1, whyNotOpened(path, errno)};
    }
    struct stat status {};
    FileCheck check = FileCheck::Regular;
    if (fstat(fd, &status) != 0) {
        check = FileCheck::Unreadable;
    } else if (!S_ISREG(status.st_mode)) {
        check = FileCheck::NotRegular;
    } else if (static_cast<uint64_t>(status.st_size) > maxBytes) {
        check = FileCheck::TooLarge;
    }
    if (check != FileCheck::Regular) {
        close(fd);
        return {-1, check};
    }
    // Reads of a regular file never block anyway; the flag is only dropped
    // so that the file reads like any other.
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return {fd, check};
}

std::string fileProblemLine(const char* path, FileCheck check, uint64_t maxBytes, const char* otherwise) {
    switch (check) {
    case FileCheck::Unreadable:
        return std::string(path) + " cannot be read; " + otherwise;
    case FileCheck::NotRegular:
        return std::string(path) + " is not a regular file; " + otherwise;
    case FileCheck::TooLarge:
        return std::string(path) + " is larger than " + std::to_string(maxBytes) + " bytes; " + otherwise;
    case FileCheck::Regular:
    case FileCheck::Missing:
        break;
    }
    return "";
}

int openRegularFile(const char* path, const char* otherwise) {
    constexpr uint64_t AnySize = std::numeric_limits<uint64_t>::max();
    const CheckedFile file = openCheckedFile(path, AnySize);
    if (file.check == FileCheck::NotRegular) {
        logMessage(fileProblemLine(path, file.check, AnySize, otherwise).c_str());
    }
    return file.fd;
}

bool isRegularFile(const char* path, const char* otherwise) {
    const int fd = openRegularFile(path, otherwise);
    if (fd < 0) {
        return false;
    }
    close(fd);
    return true;
}

bool readRegularFile(const char* path, uint64_t maxBytes, const char* otherwise, std::string& text) {
    text.clear();
    const int fd = openRegularFile(path, otherwise);
    if (fd < 0) {
        return false;
    }
    // Bytes past the limit tell a cut file from one of exactly that size.
    char buffer[65536];
    bool cut = false;
    for (;;) {
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            break;
        }
        const uint64_t room = maxBytes - text.size();
        if (static_cast<uint64_t>(got) > room) {
            text.append(buffer, static_cast<size_t>(room));
            cut = true;
            break;
        }
        text.append(buffer, static_cast<size_t>(got));
    }
    close(fd);
    if (cut) {
        const std::string line =
            std::string(path) + " is longer than " + std::to_string(maxBytes) + " bytes; only its start is read";
        logMessage(line.c_str());
    }
    return true;
}
