#pragma once
// Bus events of the scenes as a whole: the lobby reached for the first time in a run.

#include "game/core/EventCatalogue.h"
#include "protocol/EnumInfo.h"

namespace game {

GAME_ENUM(SCENE_EVENTS, LOBBY_FIRST_LOADED = 0);

template <>
struct EventCatalogue<SCENE_EVENTS> {
    static consteval EventPayload PayloadOf(SCENE_EVENTS e) {
        switch (e) {
            case SCENE_EVENTS::LOBBY_FIRST_LOADED:
                return Carries<>();
        }
        return NotOnTheBus();
    }
};

}  // namespace game
