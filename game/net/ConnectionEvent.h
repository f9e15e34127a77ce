#pragma once
// Bus events of the server link: what the transports report and what the game asks of them.

#include <cstdint>

#include "game/core/EnumInfo.h"

GAME_ENUM(CONNECTION_EVENT, CONNECTION_CLOSED = 0, CONNECTION_ERROR = 1, CREATE_CONNECTION = 2,
          SEND_MESSAGE = 3, RECEIVE_MESSAGE = 4, CONNECTION_OPEN = 5);
