#pragma once
// Bus events of the instrument bar. TOOLS_CLICKED carries the chosen INSTRUMENT_TYPE.

#include "game/core/EnumInfo.h"

GAME_ENUM(TOOLS_EVENTS, TOOLS_CLICKED = 0);
