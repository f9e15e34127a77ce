#pragma once
// The radio-style choice buttons of the child data form: which choice a button stands for, the
// group it belongs to, and the bus event a press that selects it sends to the others.

#include "game/core/EventCatalogue.h"
#include "protocol/EnumInfo.h"

namespace game {

GAME_ENUM(SELECTABLE_BUTTON_TYPE, MALE = 0, FEMALE = 1, LESS_THREE_AGE = 2, FOUR_AGE = 3,
          MORE_FIVE_AGE = 4);
GAME_ENUM(SELECTABLE_BUTTON_GROUP, GENDER = 0, AGE = 1);
// BUTTON_CLICKED carries the selected button's type and group.
GAME_ENUM(SELECTABLE_BUTTON_EVENT, BUTTON_CLICKED = 0);

template <>
struct EventCatalogue<SELECTABLE_BUTTON_EVENT> {
    static consteval EventPayload PayloadOf(SELECTABLE_BUTTON_EVENT e) {
        switch (e) {
            case SELECTABLE_BUTTON_EVENT::BUTTON_CLICKED:
                return Carries<SELECTABLE_BUTTON_TYPE, SELECTABLE_BUTTON_GROUP>();
        }
        return NotOnTheBus();
    }
};

}  // namespace game
