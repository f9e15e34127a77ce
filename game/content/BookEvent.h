#pragma once
// Bus event announcing that a book configuration is in place and the books can be built.

#include "game/core/EnumInfo.h"

GAME_ENUM(BOOK_EVENT, INIT_BOOKS = 0);
