#pragma once
// Bus events of the support popup's conversation.

#include "game/core/EventCatalogue.h"
#include "protocol/EnumInfo.h"

namespace game {

// DIALOG_IATEM_SIZE_UPDATED: a chat bubble has finished sizing itself.
GAME_ENUM(SUPPORT_DIALOG_ITEMS_EVENTS, DIALOG_IATEM_SIZE_UPDATED = 0);

template <>
struct EventCatalogue<SUPPORT_DIALOG_ITEMS_EVENTS> {
    static consteval EventPayload PayloadOf(SUPPORT_DIALOG_ITEMS_EVENTS e) {
        switch (e) {
            case SUPPORT_DIALOG_ITEMS_EVENTS::DIALOG_IATEM_SIZE_UPDATED:
                return Carries<>();
        }
        return NotOnTheBus();
    }
};

}  // namespace game
