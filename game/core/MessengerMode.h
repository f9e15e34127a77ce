#pragma once
// Whether a broadcast expects someone to listen: with REQUIRE_LISTENER a key nobody listens to
// is worth a warning.

#include "protocol/EnumInfo.h"

namespace game {

GAME_ENUM(MessengerMode, DONT_REQUIRE_LISTENER = 0, REQUIRE_LISTENER = 1);

}  // namespace game
