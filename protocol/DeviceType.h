#pragma once
// The device class the login reports, sent as its number.

#include "protocol/EnumInfo.h"

namespace protocol {

GAME_ENUM(DEVICE_TYPE, OTHER = -1, PHONE = 0, TABLET = 1);

}  // namespace protocol
