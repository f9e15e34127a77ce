#pragma once
// Bus events of the lobby carousel: refresh its items, and stop or resume its scrolling while
// content bundles download.

#include "game/core/EventCatalogue.h"
#include "protocol/EnumInfo.h"

namespace game {

GAME_ENUM(LOBBY_EVENT, REFRESH = 0, FREEZE = 1, UNFREEZE = 2);

template <>
struct EventCatalogue<LOBBY_EVENT> {
    static consteval EventPayload PayloadOf(LOBBY_EVENT e) {
        switch (e) {
            case LOBBY_EVENT::REFRESH:
                return Carries<>();
            case LOBBY_EVENT::FREEZE:
                return Carries<>();
            case LOBBY_EVENT::UNFREEZE:
                return Carries<>();
        }
        return NotOnTheBus();
    }
};

}  // namespace game
