#pragma once
// Bus event telling that a book's decorative frame has arrived; carries the book key.

#include "game/core/EnumInfo.h"

GAME_ENUM(FRAME_EVENTS, FRAME_LOADED = 0);
