/*
 * Fixes at compile time which arguments travel with each catalog event: INIT_SCROLL_CONTENT and
 * CHANGED_ACTUAL_ITEMS_COUNT carry one int32_t, the other seven carry nothing. PayloadOf is
 * consteval, so it can only be evaluated during compilation.
 */
#pragma once
// Bus events of the catalog of one book's pages and of the scene loader that opens it.

#include <cstdint>

#include "game/core/EventCatalogue.h"
#include "protocol/EnumInfo.h"

namespace game {

GAME_ENUM(CATALOG_EVENTS, CATALOG_REFRESH = 0, SHOW_BUTTONS = 1, DISABLE_BUTTONS = 2,
          INIT_SCROLL_CONTENT = 3, CATALOGUE_INIT = 4, FREEZE_CATALOG = 5, UNFREEZE_CATALOG = 6,
          RETURN_BUTTON_CLICKED = 7, CHANGED_ACTUAL_ITEMS_COUNT = 8);

template <>
struct EventCatalogue<CATALOG_EVENTS> {
    static consteval EventPayload PayloadOf(CATALOG_EVENTS e) {
        switch (e) {
            case CATALOG_EVENTS::INIT_SCROLL_CONTENT:
            case CATALOG_EVENTS::CHANGED_ACTUAL_ITEMS_COUNT:
                return Carries<int32_t>();
            case CATALOG_EVENTS::CATALOG_REFRESH:
            case CATALOG_EVENTS::SHOW_BUTTONS:
            case CATALOG_EVENTS::DISABLE_BUTTONS:
            case CATALOG_EVENTS::CATALOGUE_INIT:
            case CATALOG_EVENTS::FREEZE_CATALOG:
            case CATALOG_EVENTS::UNFREEZE_CATALOG:
            case CATALOG_EVENTS::RETURN_BUTTON_CLICKED:
                return Carries<>();
        }
        // Reached only by a value without a case, such as 9 cast to the enum; without this return
        // the constant evaluation would fail there.
        return NotOnTheBus();
    }
};

}  // namespace game
