#pragma once
// Bus events that slide the coloring screen's tool panels out of the way and back.

#include "game/core/EnumInfo.h"

GAME_ENUM(PANEL_CONTROL_EVENTS, HIDE_PANEL = 0, SHOW_PANEL = 1);
