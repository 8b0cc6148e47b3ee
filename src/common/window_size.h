#pragma once

// Smallest window every screen can be laid out in, with each control and
// text inside it and none overlapping another (checked from 9:16 to 21:9);
// a settings file asking for less (1 x 1, say) gets this.
constexpr int MinWindowWidth = 520;
constexpr int MinWindowHeight = 400;
