/*
 * Finds the control the keyboard focus moves to next by stepping around the list, modulo its size.
 */
#include "gui/focus_order.h"

int nextFocusIndex(const std::vector<bool>& usable, int current, bool backwards) {
    const int count = static_cast<int>(usable.size());
    if (count == 0) {
        return -1;
    }
    // From nothing, start just outside the end the walk enters from.
    int index = (current < 0 || current >= count) ? (backwards ? count : -1) : current;
    // Backwards adds count - 1: with 4 controls and index 0, (0 + 3 + 4) % 4 gives 3, the last
    // control, and the sum is never negative.
    const int step = backwards ? count - 1 : 1;
    for (int tried = 0; tried < count; ++tried) {
        index = (index + step + count) % count;
        if (usable[static_cast<std::size_t>(index)]) {
            return index;
        }
    }
    return -1;
}
