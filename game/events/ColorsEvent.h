#pragma once
// Bus events of the palette strip. COLORS_CHANGED carries an InstrumentColorView.

#include "game/core/EventCatalogue.h"
#include "protocol/EnumInfo.h"

namespace game {

struct InstrumentColorView;

GAME_ENUM(COLORS_EVENT, COLORS_CHANGED = 0);

template <>
struct EventCatalogue<COLORS_EVENT> {
    static consteval EventPayload PayloadOf(COLORS_EVENT e) {
        switch (e) {
            case COLORS_EVENT::COLORS_CHANGED:
                return Carries<InstrumentColorView>();
        }
        return NotOnTheBus();
    }
};

}  // namespace game
