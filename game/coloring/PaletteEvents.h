#pragma once
// Bus events of the palette data. REFRESH follows every palette the server sends.

#include "game/core/EnumInfo.h"

GAME_ENUM(PALETTE_EVENTS, REFRESH = 0);
