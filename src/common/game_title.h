#pragma once

// The game's name as its window shows it: the caption the engine sets, and
// the name and class the desktop reads (the desktop entry's StartupWMClass).
#define QS_GAME_TITLE "Quarrystone"
constexpr const char* GameTitle = QS_GAME_TITLE;
constexpr const wchar_t* GameTitleWide = L"" QS_GAME_TITLE;
