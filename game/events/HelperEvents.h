#pragma once
// Bus events the helper character listens to. INIT_HELPER carries the scene's HELPER_STRATEGY
// and the helper's calm position as an engine::Vector2.

#include "engine/core/Vector2.h"
#include "game/core/EventCatalogue.h"
#include "protocol/EnumInfo.h"

namespace game {

// The kind of scene the helper stands in.
GAME_ENUM(HELPER_STRATEGY, LOBBY = 0, CATALOG = 1, COLORING_INSIDE = 2);

GAME_ENUM(HELPER_EVENTS, USER_BEGIN_PAINT = 0, USER_END_PAINT = 1, USER_CHANGE_CATALOG = 2,
          INIT_HELPER = 3);

template <>
struct EventCatalogue<HELPER_EVENTS> {
    static consteval EventPayload PayloadOf(HELPER_EVENTS e) {
        switch (e) {
            case HELPER_EVENTS::USER_BEGIN_PAINT:
                return Carries<>();
            case HELPER_EVENTS::USER_END_PAINT:
                return Carries<>();
            case HELPER_EVENTS::USER_CHANGE_CATALOG:
                return Carries<>();
            case HELPER_EVENTS::INIT_HELPER:
                return Carries<HELPER_STRATEGY, engine::Vector2>();
        }
        return NotOnTheBus();
    }
};

}  // namespace game
