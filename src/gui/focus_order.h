#pragma once

#include <vector>

// The keyboard's walk over a screen's controls, listed in screen order:
// `usable[i]` says whether control i can take the focus now (shown and
// enabled), `current` is the focused one's index or -1 for none. Returns the
// index the focus moves to, wrapping around at either end, or -1 when no
// control is usable. From nothing, forwards lands on the first usable
// control and backwards on the last.
int nextFocusIndex(const std::vector<bool>& usable, int current, bool backwards);
