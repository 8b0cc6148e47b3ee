#pragma once

#include <irrTypes.h>

// GUI ids of every control, in one place: OnEvent dispatches on them.
enum GuiId : irr::s32 {
    GuiIdNone = -1,
    GuiIdAgilityMinus = 10,
    GuiIdAgilityPlus = 11,
    GuiIdBrainsMinus = 20,
    GuiIdBrainsPlus = 21,
    GuiIdBrawnMinus = 30,
    GuiIdBrawnPlus = 31,
    GuiIdStaminaMinus = 40,
    GuiIdStaminaPlus = 41,
    GuiIdStart = 100,
    GuiIdResume = 110,
    GuiIdOptions = 120,
    GuiIdDone = 121,
    GuiIdMusicOn = 122,
    GuiIdExit = 999,
};
