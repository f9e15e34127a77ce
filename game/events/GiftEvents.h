/*
 * Gives the four gift events one shared empty payload at compile time.
 */
#pragma once
// Bus events of the tutorial's gift stage, without arguments.

#include "game/core/EventCatalogue.h"
#include "protocol/EnumInfo.h"

namespace game {

GAME_ENUM(GIFT_EVENTS, SHAKE = 0, OPEN_AUDIO = 1, POINTER = 2, RUN_IDLE_TIMER = 3);

template <>
struct EventCatalogue<GIFT_EVENTS> {
    static consteval EventPayload PayloadOf(GIFT_EVENTS e) {
        switch (e) {
            // An event that needs arguments has to leave this group, since the single return below
            // serves all four.
            case GIFT_EVENTS::SHAKE:
            case GIFT_EVENTS::OPEN_AUDIO:
            case GIFT_EVENTS::POINTER:
            case GIFT_EVENTS::RUN_IDLE_TIMER:
                return Carries<>();
        }
        return NotOnTheBus();
    }
};

}  // namespace game
