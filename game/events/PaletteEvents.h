#pragma once
// Bus events of the palette data. REFRESH follows every palette the server sends.

#include "game/core/EventCatalogue.h"
#include "protocol/EnumInfo.h"

namespace game {

GAME_ENUM(PALETTE_EVENTS, REFRESH = 0);

template <>
struct EventCatalogue<PALETTE_EVENTS> {
    static consteval EventPayload PayloadOf(PALETTE_EVENTS e) {
        switch (e) {
            case PALETTE_EVENTS::REFRESH:
                return Carries<>();
        }
        return NotOnTheBus();
    }
};

}  // namespace game
