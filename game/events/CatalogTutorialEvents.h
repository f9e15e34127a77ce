#pragma once
// Bus events of the catalog stage of the first-run tutorial. STEP_SUCCEED carries the page
// cell the child tapped.

#include "engine/core/Ref.h"
#include "game/core/EventCatalogue.h"
#include "protocol/EnumInfo.h"

namespace game {

class IconController;

GAME_ENUM(CATALOG_TUTORIAL_EVENTS, OPEN_AUDIO = 0, POINTER = 1, RUN_IDLE_TIMER = 2,
          STEP_SUCCEED = 3);

template <>
struct EventCatalogue<CATALOG_TUTORIAL_EVENTS> {
    static consteval EventPayload PayloadOf(CATALOG_TUTORIAL_EVENTS e) {
        switch (e) {
            case CATALOG_TUTORIAL_EVENTS::OPEN_AUDIO:
            case CATALOG_TUTORIAL_EVENTS::POINTER:
            case CATALOG_TUTORIAL_EVENTS::RUN_IDLE_TIMER:
                return Carries<>();
            case CATALOG_TUTORIAL_EVENTS::STEP_SUCCEED:
                return Carries<engine::Ref<IconController>>();
        }
        return NotOnTheBus();
    }
};

}  // namespace game
