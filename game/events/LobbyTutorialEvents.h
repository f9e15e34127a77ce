#pragma once
// Bus events of the tutorial's lobby stage. STEP_SUCCEED carries the product key of the book
// the child tapped.

#include <string>

#include "game/core/EventCatalogue.h"
#include "protocol/EnumInfo.h"

namespace game {

GAME_ENUM(LOBBY_TUTORIAL_EVENTS, OPEN_AUDIO = 0, POINTER = 1, RUN_IDLE_TIMER = 2, STEP_SUCCEED = 3);

template <>
struct EventCatalogue<LOBBY_TUTORIAL_EVENTS> {
    static consteval EventPayload PayloadOf(LOBBY_TUTORIAL_EVENTS e) {
        switch (e) {
            case LOBBY_TUTORIAL_EVENTS::OPEN_AUDIO:
            case LOBBY_TUTORIAL_EVENTS::POINTER:
            case LOBBY_TUTORIAL_EVENTS::RUN_IDLE_TIMER:
                return Carries<>();
            case LOBBY_TUTORIAL_EVENTS::STEP_SUCCEED:
                return Carries<std::string>();
        }
        return NotOnTheBus();
    }
};

}  // namespace game
