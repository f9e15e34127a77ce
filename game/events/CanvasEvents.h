#pragma once
// Bus events of the painting canvas. ICON_CHANGED carries the page whose saved thumbnail was
// rewritten, as a std::shared_ptr<ColoringPageConfig>.

#include <memory>

#include "game/core/EventCatalogue.h"
#include "protocol/EnumInfo.h"

namespace game {

class ColoringPageConfig;

GAME_ENUM(CANVAS_EVENTS, SAVE_CHANGES = 0, ICON_CHANGED = 1, ICON_SAVED = 2);

template <>
struct EventCatalogue<CANVAS_EVENTS> {
    static consteval EventPayload PayloadOf(CANVAS_EVENTS e) {
        switch (e) {
            case CANVAS_EVENTS::SAVE_CHANGES:
                return Carries<>();
            case CANVAS_EVENTS::ICON_CHANGED:
                return Carries<std::shared_ptr<ColoringPageConfig>>();
            case CANVAS_EVENTS::ICON_SAVED:
                return Carries<>();
        }
        return NotOnTheBus();
    }
};

}  // namespace game
