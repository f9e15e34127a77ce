/*
 * Gives all five tutorial events the same empty payload at compile time, so a listener learns
 * nothing beyond the event value itself.
 */
#pragma once
// Bus events between the first-run tutorial's driver and its stage objects, without arguments.

#include "game/core/EventCatalogue.h"
#include "protocol/EnumInfo.h"

namespace game {

GAME_ENUM(TUTORIAL_EVENTS, STEP_PASSED = 0, CREATE_GIFT_GO = 1, CREATE_LOBBY_TUTORIAL_GO = 2,
          CREATE_CATALOG_TUTORIAL_GO = 3, CREATE_COLORING_TUTORIAL_GO = 4);

template <>
struct EventCatalogue<TUTORIAL_EVENTS> {
    static consteval EventPayload PayloadOf(TUTORIAL_EVENTS e) {
        switch (e) {
            // STEP_PASSED does not say which step was passed; a listener that needs to know must
            // keep track of it by other means.
            case TUTORIAL_EVENTS::STEP_PASSED:
            case TUTORIAL_EVENTS::CREATE_GIFT_GO:
            case TUTORIAL_EVENTS::CREATE_LOBBY_TUTORIAL_GO:
            case TUTORIAL_EVENTS::CREATE_CATALOG_TUTORIAL_GO:
            case TUTORIAL_EVENTS::CREATE_COLORING_TUTORIAL_GO:
                return Carries<>();
        }
        return NotOnTheBus();
    }
};

}  // namespace game
