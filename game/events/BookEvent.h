#pragma once
// Bus event announcing that a book configuration is in place and the books can be built.

#include "game/core/EventCatalogue.h"
#include "protocol/EnumInfo.h"

namespace game {

GAME_ENUM(BOOK_EVENT, INIT_BOOKS = 0);

template <>
struct EventCatalogue<BOOK_EVENT> {
    static consteval EventPayload PayloadOf(BOOK_EVENT e) {
        switch (e) {
            case BOOK_EVENT::INIT_BOOKS:
                return Carries<>();
        }
        return NotOnTheBus();
    }
};

}  // namespace game
