// LD_PRELOAD probe: timestamps every frame a program presents, so the game
// is measured from outside and carries no benchmark code of its own.
//
// Burning's Video presents a finished frame with XPutImage when the engine
// presents it (the engine is built without XShm); the game that draws only
// what changed presents with XShmPutImage (or XPutImage where shared memory
// is refused) of the rectangle that changed, or XCopyArea from a frame it
// kept in a pixmap; OpenGL with glXSwapBuffers. All are interposed, the real
// call made, and
// "frame <ns> <width> <height> <cpu ns> <hash> <hash ns> <call>" appended
// to the file named by QS_FRAME_LOG once it returns (<call>: put, shm, copy
// or swap); puts into pixmaps (frames being kept) are not presents and log
// nothing. The time on
// CLOCK_MONOTONIC (the clock of Python's time.monotonic_ns), the image size
// (0 x 0 for OpenGL) so that a reader can ignore small uploads that are not
// frames, and the CPU time the presenting thread has used so far, a figure
// that other work on the machine hardly changes.
//
// The hash (16 hex digits) tells whether a frame shows anything new, so an
// input's latency can run to the first frame that differs. It is taken of
// the XImage after the time is read, so it delays no timestamp; what it costs
// the thread is logged (<hash ns>) and kept out of the CPU field, so figures
// read from the log are the program's own. A copy from a pixmap hashes the
// pixmap and the rectangle (a kept frame shows the same picture every time).
// OpenGL hands over no image: its frames log "-" and 0.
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
#include <X11/extensions/XShm.h>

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

// CPU the probe's hashing has taken from the presenting thread so far.
static long long hashing_ns = 0;

// FNV-1a over 64-bit words (then the odd bytes) of the rows put: every byte
// counts, so a ring a pixel wide changes it, at about a millisecond for a
// 1920 x 1080 frame where a byte-wise FNV takes several.
static unsigned long long image_hash(const XImage* image, int src_x, int src_y, unsigned int width,
                                     unsigned int height) {
    unsigned long long h = 14695981039346656037ULL;
    const size_t row_bytes = (size_t)width * (size_t)image->bits_per_pixel / 8;
    const size_t offset = (size_t)src_x * (size_t)image->bits_per_pixel / 8;
    for (unsigned int y = 0; y < height; ++y) {
        const unsigned char* row =
            (const unsigned char*)image->data + (size_t)(src_y + (int)y) * (size_t)image->bytes_per_line + offset;
        size_t i = 0;
        for (; i + 8 <= row_bytes; i += 8) {
            unsigned long long word;
            memcpy(&word, row + i, 8);
            h = (h ^ word) * 1099511628211ULL;
        }
        for (; i < row_bytes; ++i) h = (h ^ row[i]) * 1099511628211ULL;
    }
    return h;
}

static void log_present(const char* call, int width, int height, const XImage* image, int src_x, int src_y,
                        unsigned long long copy_hash) {
    const long long when = now_ns(CLOCK_MONOTONIC);
    const long long cpu = now_ns(CLOCK_THREAD_CPUTIME_ID);
    char hash[20] = "-";
    long long cost = 0;
    if (image && image->data) {
        snprintf(hash, sizeof hash, "%016llx",
                 image_hash(image, src_x, src_y, (unsigned int)width, (unsigned int)height));
        cost = now_ns(CLOCK_THREAD_CPUTIME_ID) - cpu;
    } else if (copy_hash) {
        snprintf(hash, sizeof hash, "%016llx", copy_hash);
    }
    char line[160];
    int length = snprintf(line, sizeof line, "frame %lld %d %d %lld %s %lld %s\n", when, width, height,
                          cpu - hashing_ns, hash, cost, call);
    hashing_ns += cost;
    put_line(line, (size_t)length);
}

// The pixmaps the program made: what goes into them is kept, not shown. A
// few suffice (the game keeps two frames at a time); past that, puts into
// unknown pixmaps would be logged as presents.
#define PIXMAPS 64
static Pixmap pixmaps[PIXMAPS];

static int is_pixmap(Drawable d) {
    for (int i = 0; i < PIXMAPS; ++i)
        if (pixmaps[i] == d) return 1;
    return 0;
}

Pixmap XCreatePixmap(Display* display, Drawable d, unsigned int width, unsigned int height, unsigned int depth) {
    static Pixmap (*real)(Display*, Drawable, unsigned int, unsigned int, unsigned int);
    if (!real) *(void**)&real = dlsym(RTLD_NEXT, "XCreatePixmap");
    Pixmap made = real(display, d, width, height, depth);
    for (int i = 0; i < PIXMAPS; ++i) {
        if (!pixmaps[i]) {
            pixmaps[i] = made;
            break;
        }
    }
    return made;
}

int XFreePixmap(Display* display, Pixmap pixmap) {
    static int (*real)(Display*, Pixmap);
    if (!real) *(void**)&real = dlsym(RTLD_NEXT, "XFreePixmap");
    for (int i = 0; i < PIXMAPS; ++i)
        if (pixmaps[i] == pixmap) pixmaps[i] = 0;
    return real(display, pixmap);
}

int XPutImage(Display* display, Drawable d, GC gc, XImage* image, int src_x, int src_y, int dest_x, int dest_y,
              unsigned int width, unsigned int height) {
    static int (*real)(Display*, Drawable, GC, XImage*, int, int, int, int, unsigned int, unsigned int);
    if (!real) *(void**)&real = dlsym(RTLD_NEXT, "XPutImage");
    int result = real(display, d, gc, image, src_x, src_y, dest_x, dest_y, width, height);
    if (!is_pixmap(d)) log_present("put", (int)width, (int)height, image, src_x, src_y, 0);
    return result;
}

Bool XShmPutImage(Display* display, Drawable d, GC gc, XImage* image, int src_x, int src_y, int dest_x, int dest_y,
                  unsigned int width, unsigned int height, Bool send_event) {
    static Bool (*real)(Display*, Drawable, GC, XImage*, int, int, int, int, unsigned int, unsigned int, Bool);
    if (!real) *(void**)&real = dlsym(RTLD_NEXT, "XShmPutImage");
    Bool result = real(display, d, gc, image, src_x, src_y, dest_x, dest_y, width, height, send_event);
    if (!is_pixmap(d)) log_present("shm", (int)width, (int)height, image, src_x, src_y, 0);
    return result;
}

int XCopyArea(Display* display, Drawable src, Drawable dest, GC gc, int src_x, int src_y, unsigned int width,
              unsigned int height, int dest_x, int dest_y) {
    static int (*real)(Display*, Drawable, Drawable, GC, int, int, unsigned int, unsigned int, int, int);
    if (!real) *(void**)&real = dlsym(RTLD_NEXT, "XCopyArea");
    int result = real(display, src, dest, gc, src_x, src_y, width, height, dest_x, dest_y);
    if (!is_pixmap(dest)) {
        const unsigned long long words[] = {src, (unsigned long long)src_x, (unsigned long long)src_y, width,
                                            height};
        unsigned long long h = 14695981039346656037ULL;
        for (size_t i = 0; i < sizeof words / sizeof words[0]; ++i) h = (h ^ words[i]) * 1099511628211ULL;
        log_present("copy", (int)width, (int)height, NULL, 0, 0, h ? h : 1);
    }
    return result;
}

// GLXDrawable is an XID; declared here so no GL headers are needed.
void glXSwapBuffers(Display* display, XID drawable) {
    static void (*real)(Display*, XID);
    if (!real) *(void**)&real = dlsym(RTLD_NEXT, "glXSwapBuffers");
    real(display, drawable);
    log_present("swap", 0, 0, NULL, 0, 0, 0);
}
