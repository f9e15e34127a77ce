#pragma once
// The outcome of the parents' age gate, without arguments. CLOSED always follows the gate
// closing, after SUCCESS or FAIL or without an answer.

#include "game/core/EnumInfo.h"

GAME_ENUM(AGE_CHECK_EVENT, SUCCESS = 0, FAIL = 1, CLOSED = 2);
