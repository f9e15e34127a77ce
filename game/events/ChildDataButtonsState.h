#pragma once
// What the child data form knows of its two groups of choices; their names are what the
// analytics event reports.

#include "protocol/EnumInfo.h"

namespace game {

GAME_ENUM(GENDER_BUTTONS_STATE, UNSELECTED = 0, MALE = 1, FEMALE = 2);
GAME_ENUM(AGE_BUTTONS_STATE, UNSELECTED = 0, LESS_THREE_AGE = 1, FOUR_AGE = 2, MORE_FIVE_AGE = 3);

}  // namespace game
