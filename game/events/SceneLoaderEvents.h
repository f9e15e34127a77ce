#pragma once
// Bus events that ask the scene loader for a scene change or tell that one begins.

#include <string>

#include "game/core/EventCatalogue.h"
#include "protocol/EnumInfo.h"

namespace game {

// LOAD_CATALOG carries the book key.
GAME_ENUM(SceneLoaderEvents, LOAD_LOBBY = 0, LOAD_CATALOG = 1, RETURN_TO_CATALOG = 2,
          LOAD_PAINT = 3, START_LOAD_SCENE = 4);

template <>
struct EventCatalogue<SceneLoaderEvents> {
    static consteval EventPayload PayloadOf(SceneLoaderEvents e) {
        switch (e) {
            case SceneLoaderEvents::LOAD_LOBBY:
                return Carries<>();
            case SceneLoaderEvents::LOAD_CATALOG:
                return Carries<std::string>();
            case SceneLoaderEvents::RETURN_TO_CATALOG:
                return Carries<>();
            case SceneLoaderEvents::LOAD_PAINT:
                return Carries<>();
            case SceneLoaderEvents::START_LOAD_SCENE:
                return Carries<>();
        }
        return NotOnTheBus();
    }
};

}  // namespace game
