#pragma once
// Bus events of the lobby carousel: refresh its items, and stop or resume its scrolling while
// content bundles download.

#include "game/core/EnumInfo.h"

GAME_ENUM(LOBBY_EVENT, REFRESH = 0, FREEZE = 1, UNFREEZE = 2);
