#pragma once
// Bus events of the lobby's and the catalog's transitions. HIDE and SHOW carry, in the lobby,
// the book key and nothing, and in the catalog the animators of the page cells.

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Ref.h"
#include "game/core/EventCatalogue.h"
#include "protocol/EnumInfo.h"

namespace game {

using AnimatorList = std::vector<engine::Ref<engine::Animator>>;

GAME_ENUM(ANIMATION_EVENT, SHOW = 0, HIDE = 1, LOBBY_SHOWN = 2, ENABLE_ARMATURE = 3,
          DISABLE_ARMATURE = 4, CATALOG_SHOWN = 5);

template <>
struct EventCatalogue<ANIMATION_EVENT> {
    static consteval EventPayload PayloadOf(ANIMATION_EVENT e) {
        switch (e) {
            case ANIMATION_EVENT::SHOW:
                return EitherOf(Carries<>(), Carries<AnimatorList>());
            case ANIMATION_EVENT::HIDE:
                return EitherOf(Carries<std::string>(), Carries<AnimatorList>());
            case ANIMATION_EVENT::LOBBY_SHOWN:
            case ANIMATION_EVENT::ENABLE_ARMATURE:
            case ANIMATION_EVENT::DISABLE_ARMATURE:
            case ANIMATION_EVENT::CATALOG_SHOWN:
                return Carries<>();
        }
        return NotOnTheBus();
    }
};

}  // namespace game
