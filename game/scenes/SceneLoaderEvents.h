#pragma once
// Bus events that ask the scene loader for a scene change or tell that one begins.

#include "game/core/EnumInfo.h"

// LOAD_CATALOG carries the book key.
GAME_ENUM(SceneLoaderEvents, LOAD_LOBBY = 0, LOAD_CATALOG = 1, RETURN_TO_CATALOG = 2,
          LOAD_PAINT = 3, START_LOAD_SCENE = 4);
