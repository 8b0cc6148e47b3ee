#pragma once

// Where the controls and texts stand on the text plane, in scene units: x to
// the right, y up, (0, 0) the centre of the backdrop. The screen art is
// painted around these places (the painter reads this file), so every number
// here is kept in one place. One definition per line, in this form.

// Title screen: the blinking prompt's line.
constexpr float PromptY = -150.0f;

// Main menu, one column from top to bottom.
constexpr float StartY = 240.0f;
constexpr float ResumeY = 80.0f;
constexpr float OptionsY = -80.0f;
constexpr float ExitY = -240.0f;

// Options panel, in the menu's column.
constexpr float MusicOnY = 0.0f;
constexpr float DoneY = -320.0f;

// Character sheet: labels centred on one column and values on another, ten
// rows from the top one down, a step apart. The point buttons stand right of
// the attribute values (the first four rows), sized from the font.
constexpr float SheetLabelX = -750.0f;
constexpr float SheetValueX = -500.0f;
constexpr float SheetTopRowY = 520.0f;
constexpr float SheetRowStep = 80.0f;
constexpr int SheetRowCount = 10;
