#pragma once

struct _XDisplay;

// Refresh rate used when the X server tells none (Xvfb, VNC-type servers).
constexpr double DefaultRefreshRate = 60.0;

// The refresh rate, in Hz, of the monitor under the middle of `window`, read
// from RandR's CRTCs; DefaultRefreshRate when RandR is missing, no CRTC
// shows that point or its mode has no timings.
double monitorRefreshRate(_XDisplay* display, unsigned long window);
