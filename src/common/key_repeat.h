#pragma once

// How a held key repeats: the first repeated press `delayMs` after the key
// went down, then one every `intervalMs`. The defaults are the X server's.
struct KeyRepeat {
    int delayMs = 660;
    int intervalMs = 40;
};
