#pragma once
// Bus events of the instrument bar. TOOLS_CLICKED carries the chosen INSTRUMENT_TYPE.

#include <cstdint>

#include "game/core/EventCatalogue.h"
#include "protocol/EnumInfo.h"

namespace game {

enum class INSTRUMENT_TYPE : int32_t;

GAME_ENUM(TOOLS_EVENTS, TOOLS_CLICKED = 0);

template <>
struct EventCatalogue<TOOLS_EVENTS> {
    static consteval EventPayload PayloadOf(TOOLS_EVENTS e) {
        switch (e) {
            case TOOLS_EVENTS::TOOLS_CLICKED:
                return Carries<INSTRUMENT_TYPE>();
        }
        return NotOnTheBus();
    }
};

}  // namespace game
