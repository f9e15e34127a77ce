#pragma once
// Bus events that slide the coloring screen's tool panels out of the way and back.

#include "game/core/EventCatalogue.h"
#include "protocol/EnumInfo.h"

namespace game {

GAME_ENUM(PANEL_CONTROL_EVENTS, HIDE_PANEL = 0, SHOW_PANEL = 1);

template <>
struct EventCatalogue<PANEL_CONTROL_EVENTS> {
    static consteval EventPayload PayloadOf(PANEL_CONTROL_EVENTS e) {
        switch (e) {
            case PANEL_CONTROL_EVENTS::HIDE_PANEL:
                return Carries<>();
            case PANEL_CONTROL_EVENTS::SHOW_PANEL:
                return Carries<>();
        }
        return NotOnTheBus();
    }
};

}  // namespace game
