#pragma once
// The outcome of the parents' age gate, without arguments. CLOSED always follows the gate
// closing, after SUCCESS or FAIL or without an answer.

#include "game/core/EventCatalogue.h"
#include "protocol/EnumInfo.h"

namespace game {

GAME_ENUM(AGE_CHECK_EVENT, SUCCESS = 0, FAIL = 1, CLOSED = 2);

template <>
struct EventCatalogue<AGE_CHECK_EVENT> {
    static consteval EventPayload PayloadOf(AGE_CHECK_EVENT e) {
        switch (e) {
            case AGE_CHECK_EVENT::SUCCESS:
                return Carries<>();
            case AGE_CHECK_EVENT::FAIL:
                return Carries<>();
            case AGE_CHECK_EVENT::CLOSED:
                return Carries<>();
        }
        return NotOnTheBus();
    }
};

}  // namespace game
