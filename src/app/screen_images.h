#pragma once

// The screen images the game shows on its backdrop plane and keeps as
// textures, as paths inside the resources.
constexpr const char* TitleImage = "images/title_screen.png";
constexpr const char* MenuImage = "images/menu_screen.png";
constexpr const char* GameImage = "images/game_screen.png";
constexpr const char* HighlightGreenImage = "images/highlight_green.png";
constexpr const char* HighlightNoneImage = "images/highlight_none.png";
