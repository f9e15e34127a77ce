#pragma once
// Which transport the connection opens.

#include "protocol/EnumInfo.h"

namespace game {

GAME_ENUM(CONNECTION_TYPE, IP_SOCKET = 0, WEB_SOCKET = 1);

}  // namespace game
