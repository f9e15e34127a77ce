#pragma once
// Which transport the connection opens.

#include "game/core/EnumInfo.h"

GAME_ENUM(CONNECTION_TYPE, IP_SOCKET = 0, WEB_SOCKET = 1);
