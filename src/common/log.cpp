/*
 * Writes each message as its own flushed line on standard output.
 */
#include "common/log.h"

#include <cstdio>

void logMessage(const char* text) {
    std::fputs(text, stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}
