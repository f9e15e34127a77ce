#pragma once
// Bus event telling that a book's decorative frame has arrived; carries the book key.

#include <string>

#include "game/core/EventCatalogue.h"
#include "protocol/EnumInfo.h"

namespace game {

GAME_ENUM(FRAME_EVENTS, FRAME_LOADED = 0);

template <>
struct EventCatalogue<FRAME_EVENTS> {
    static consteval EventPayload PayloadOf(FRAME_EVENTS e) {
        switch (e) {
            case FRAME_EVENTS::FRAME_LOADED:
                return Carries<std::string>();
        }
        return NotOnTheBus();
    }
};

}  // namespace game
