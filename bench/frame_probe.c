// LD_PRELOAD probe: timestamps every frame a program presents, so the game
// is measured from outside and carries no benchmark code of its own.
//
// Burning's Video presents a finished frame with XPutImage (the engine is
// built without XShm); OpenGL with glXSwapBuffers. Both are interposed, the
// real call made, and "frame <ns> <width> <height> <cpu ns>" appended to the
// file named by QS_FRAME_LOG once it returns: the time on CLOCK_MONOTONIC
// (the clock of Python's time.monotonic_ns), the image size (0 x 0 for
// OpenGL) so that a reader can ignore small uploads that are not frames, and
// the CPU time the presenting thread has used so far, a figure that other
// work on the machine hardly changes.
//
// The first line is "start <ns>": when the kernel started the process
// (from /proc/self/stat, 10 ms resolution), moved onto CLOCK_MONOTONIC.
// Lines are written one write() each, so a killed process loses nothing.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

#include <X11/Xlib.h>

static int log_fd = -1;

static long long now_ns(clockid_t clock) {
    struct timespec ts;
    clock_gettime(clock, &ts);
    return (long long)ts.tv_sec * 1000000000LL + ts.tv_nsec;
}

static void put_line(const char* line, size_t length) {
    if (log_fd >= 0 && write(log_fd, line, length) < 0) {
        log_fd = -1;  // nowhere to write: stay out of the program's way
    }
}

// Field 22 of /proc/self/stat: start time in clock ticks since boot
// (CLOCK_BOOTTIME). The command name (field 2) may hold spaces, so the
// fields are counted from its closing parenthesis.
static long long process_start_ns(void) {
    char buffer[1024];
    int fd = open("/proc/self/stat", O_RDONLY);
    if (fd < 0) return -1;
    ssize_t n = read(fd, buffer, sizeof buffer - 1);
    close(fd);
    if (n <= 0) return -1;
    buffer[n] = '\0';
    const char* p = strrchr(buffer, ')');
    if (!p) return -1;
    unsigned long long ticks = 0;
    // After ")": field 3 (state) is the first; starttime is field 22.
    if (sscanf(p + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %*u %*u %*d %*d %*d %*d %*d %*d %llu",
               &ticks) != 1)
        return -1;
    const long hz = sysconf(_SC_CLK_TCK);
    const long long boot_ns = (long long)(ticks * (1000000000ULL / (unsigned long long)hz));
    return boot_ns - (now_ns(CLOCK_BOOTTIME) - now_ns(CLOCK_MONOTONIC));
}

__attribute__((constructor)) static void probe_open(void) {
    const char* path = getenv("QS_FRAME_LOG");
    if (!path || !*path) return;
    log_fd = open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    char line[64];
    int length = snprintf(line, sizeof line, "start %lld\n", process_start_ns());
    put_line(line, (size_t)length);
}

static void log_frame(int width, int height) {
    char line[96];
    int length = snprintf(line, sizeof line, "frame %lld %d %d %lld\n", now_ns(CLOCK_MONOTONIC), width, height,
                          now_ns(CLOCK_THREAD_CPUTIME_ID));
    put_line(line, (size_t)length);
}

int XPutImage(Display* display, Drawable d, GC gc, XImage* image, int src_x, int src_y, int dest_x, int dest_y,
              unsigned int width, unsigned int height) {
    static int (*real)(Display*, Drawable, GC, XImage*, int, int, int, int, unsigned int, unsigned int);
    if (!real) *(void**)&real = dlsym(RTLD_NEXT, "XPutImage");
    int result = real(display, d, gc, image, src_x, src_y, dest_x, dest_y, width, height);
    log_frame((int)width, (int)height);
    return result;
}

// GLXDrawable is an XID; declared here so no GL headers are needed.
void glXSwapBuffers(Display* display, XID drawable) {
    static void (*real)(Display*, XID);
    if (!real) *(void**)&real = dlsym(RTLD_NEXT, "glXSwapBuffers");
    real(display, drawable);
    log_frame(0, 0);
}
