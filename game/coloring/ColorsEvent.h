#pragma once
// Bus events of the palette strip. COLORS_CHANGED carries an InstrumentColorView.

#include "game/core/EnumInfo.h"

GAME_ENUM(COLORS_EVENT, COLORS_CHANGED = 0);
