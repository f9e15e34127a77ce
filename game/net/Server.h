#pragma once
// Which entry of the server table the connection uses.

#include "protocol/EnumInfo.h"

namespace game {

GAME_ENUM(SERVER, TEST_KESTA = 0, LOCAL = 1, PRODUCT = 2, TEST_DORNA = 3);

}  // namespace game
