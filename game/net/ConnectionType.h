#pragma once
// Which transport the connection opens.

#include "protocol/EnumInfo.h"

GAME_ENUM(CONNECTION_TYPE, IP_SOCKET = 0, WEB_SOCKET = 1);
