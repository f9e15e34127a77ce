#pragma once
// Bus events of the popups and of the interface around them.

#include "engine/core/Vector2.h"
#include "game/core/EventCatalogue.h"
#include "protocol/EnumInfo.h"

namespace game {

// SCALE_UI carries the x and y scale of a stretched element as an engine::Vector2.
GAME_ENUM(POPUP_EVENT, ON_BACK_BUTTON_PRESSED = 0, SCALE_UI = 4);
// POPUPS_INITED: the popups of a newly loaded scene exist, all hidden.
GAME_ENUM(POPUP_EVENTS, POPUPS_INITED = 0);

template <>
struct EventCatalogue<POPUP_EVENT> {
    static consteval EventPayload PayloadOf(POPUP_EVENT e) {
        switch (e) {
            case POPUP_EVENT::ON_BACK_BUTTON_PRESSED:
                return Carries<>();
            case POPUP_EVENT::SCALE_UI:
                return Carries<engine::Vector2>();
        }
        return NotOnTheBus();
    }
};

template <>
struct EventCatalogue<POPUP_EVENTS> {
    static consteval EventPayload PayloadOf(POPUP_EVENTS e) {
        switch (e) {
            case POPUP_EVENTS::POPUPS_INITED:
                return Carries<>();
        }
        return NotOnTheBus();
    }
};

}  // namespace game
