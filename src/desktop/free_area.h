#pragma once

#include <optional>
#include <vector>

#include "desktop/monitors.h"

struct _XDisplay;

// A dock's reservation along the screen's edges, as _NET_WM_STRUT_PARTIAL
// gives it: the widths reserved at the left, right, top and bottom edges of
// the whole X screen, and for each the range of rows (left, right) or
// columns (top, bottom) it spans.
struct Strut {
    int left = 0, right = 0, top = 0, bottom = 0;
    int leftStartY = 0, leftEndY = 0, rightStartY = 0, rightEndY = 0;
    int topStartX = 0, topEndX = 0, bottomStartX = 0, bottomEndX = 0;
};

// The strut that a dock's _NET_WM_STRUT_PARTIAL (12 values) or older
// _NET_WM_STRUT (4 values, each edge's whole length) on a screen of
// `screenWidth` x `screenHeight` describes; none when the values are
// nonsense (a width no screen holds, another count), so that a dock that
// wrote them takes nothing.
std::optional<Strut> strutFrom(const std::vector<long>& values, int screenWidth, int screenHeight);

// What `struts` leave free of `monitor` on a screen of `screenWidth` x
// `screenHeight`: a strut cuts into the monitor only where its span meets
// the monitor, so a panel along the bottom of a shorter monitor beside this
// one takes nothing from this one.
ScreenRect areaLeftByStruts(const ScreenRect& monitor, const std::vector<Strut>& struts, int screenWidth,
                            int screenHeight);

// The part of `monitor` left to windows by the panels on that monitor: the
// desktop's own per-monitor work area where it publishes one
// (_GTK_WORKAREAS_D0), else the docks' struts, else the screen-wide
// _NET_WORKAREA; the whole monitor when nothing says otherwise.
ScreenRect freeAreaOn(_XDisplay* display, const ScreenRect& monitor);
