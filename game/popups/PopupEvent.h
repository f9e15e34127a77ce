#pragma once
// Bus events of the popups and of the interface around them.

#include "game/core/EnumInfo.h"

// SCALE_UI carries the x and y scale of a stretched element as an engine::Vector2.
GAME_ENUM(POPUP_EVENT, SCALE_UI = 4);
