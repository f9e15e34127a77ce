#pragma once
// Bus events the helper character listens to. INIT_HELPER carries the scene's HELPER_STRATEGY
// and the helper's calm position as an engine::Vector2.

#include "game/core/EnumInfo.h"

GAME_ENUM(HELPER_EVENTS, USER_BEGIN_PAINT = 0, USER_END_PAINT = 1, USER_CHANGE_CATALOG = 2,
          INIT_HELPER = 3);
