#pragma once
// The bus event of a finished stroke; ANIM carries where the finger was lifted as an
// engine::Vector2 in world units.

#include "engine/core/Vector2.h"
#include "game/core/EventCatalogue.h"
#include "protocol/EnumInfo.h"

namespace game {

GAME_ENUM(FINGER_UP_EVENTS, ANIM = 0);

template <>
struct EventCatalogue<FINGER_UP_EVENTS> {
    static consteval EventPayload PayloadOf(FINGER_UP_EVENTS e) {
        switch (e) {
            case FINGER_UP_EVENTS::ANIM:
                return Carries<engine::Vector2>();
        }
        return NotOnTheBus();
    }
};

}  // namespace game
