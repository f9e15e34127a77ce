#pragma once
// The kinds of popup the game can show.

#include <cstdint>

#include "protocol/EnumInfo.h"

namespace protocol {

GAME_ENUM(PopupType, FOR_PARENTS = 0, AGE_CHECK = 2, NO_INTERNET = 6, SUPPORT = 7,
          COMPLAINT_CREATED = 8, DEBUG_POPUP = 9, CHILD_DATA_COLLECTOR = 11);

}  // namespace protocol
