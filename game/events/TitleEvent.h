#pragma once
// The bus event that shows another book's title on the lobby's or the catalog's title plate.

#include "game/core/EventCatalogue.h"
#include "protocol/EnumInfo.h"

namespace game {

struct TitleData;

GAME_ENUM(TITLE_EVENT, CHANGE_TEXT = 0);

template <>
struct EventCatalogue<TITLE_EVENT> {
    static consteval EventPayload PayloadOf(TITLE_EVENT e) {
        switch (e) {
            case TITLE_EVENT::CHANGE_TEXT:
                return Carries<TitleData>();
        }
        return NotOnTheBus();
    }
};

}  // namespace game
