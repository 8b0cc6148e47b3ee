#include "desktop/gl_visual.h"

#include <GL/glx.h>

unsigned long engineGlVisual(Display* display) {
    // Mesa reads the server's GLX configurations at its first call on a
    // connection and crashes when the server is gone by then, past any
    // handler of the game's. A round trip first lets a server that has
    // already gone end the game through the game's own handler; only a
    // server that dies during the call itself is out of the game's reach.
    XSync(display, False);
    int errorBase = 0;
    int eventBase = 0;
    int major = 0;
    int minor = 0;
    if (!glXQueryExtension(display, &errorBase, &eventBase) || !glXQueryVersion(display, &major, &minor) ||
        major * 100 + minor < 103) {
        return 0;
    }
    // The same request, in the same order, as the engine makes: the first
    // answer is the configuration it takes.
    // Attribute and value in pairs, as the engine lists them.
    // clang-format off
    const int attributes[] = {GLX_RENDER_TYPE,    GLX_RGBA_BIT,
                              GLX_RED_SIZE,       4,
                              GLX_GREEN_SIZE,     4,
                              GLX_BLUE_SIZE,      4,
                              GLX_ALPHA_SIZE,     0,
                              GLX_DEPTH_SIZE,     16,
                              GLX_DOUBLEBUFFER,   True,
                              GLX_STENCIL_SIZE,   0,
                              GLX_SAMPLE_BUFFERS, 0,
                              GLX_SAMPLES,        0,
                              GLX_STEREO,         False,
                              None};
    // clang-format on
    int count = 0;
    GLXFBConfig* configs = glXChooseFBConfig(display, DefaultScreen(display), attributes, &count);
    if (!configs) {
        return 0;
    }
    unsigned long visualId = 0;
    if (count > 0) {
        XVisualInfo* visual = glXGetVisualFromFBConfig(display, configs[0]);
        if (visual) {
            visualId = visual->visualid;
            XFree(visual);
        }
    }
    XFree(configs);
    return visualId;
}
