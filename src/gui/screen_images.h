#pragma once

// The screen images the game shows on its backdrop plane, as paths inside
// the resources. The build paints exactly these (tools/game_sources.py reads
// this file), so each is named here once.
constexpr const char* SplashImage = "images/developer_screen.png";
constexpr const char* TitleImage = "images/title_screen.png";
constexpr const char* MenuImage = "images/menu_screen.png";
constexpr const char* GameImage = "images/game_screen.png";
constexpr const char* HighlightGreenImage = "images/highlight_green.png";
constexpr const char* HighlightNoneImage = "images/highlight_none.png";
