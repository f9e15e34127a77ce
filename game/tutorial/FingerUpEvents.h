#pragma once
// The bus event of a finished stroke; ANIM carries where the finger was lifted as an
// engine::Vector2 in world units.

#include "game/core/EnumInfo.h"

GAME_ENUM(FINGER_UP_EVENTS, ANIM = 0);
