#pragma once
// Bus events of the stars around the helper. STAR_DISABLED carries the star's object, which the
// spawner takes back into its pool.

#include "engine/core/GameObject.h"
#include "game/core/EventCatalogue.h"
#include "protocol/EnumInfo.h"

namespace game {

GAME_ENUM(HELPER_STAR_ANIM_EVENT, STAR_DISABLED = 0, DONT_SPAWN_STARS = 1, SPAWN_STARS = 2);

template <>
struct EventCatalogue<HELPER_STAR_ANIM_EVENT> {
    static consteval EventPayload PayloadOf(HELPER_STAR_ANIM_EVENT e) {
        switch (e) {
            case HELPER_STAR_ANIM_EVENT::STAR_DISABLED:
                return Carries<engine::GameObject*>();
            case HELPER_STAR_ANIM_EVENT::DONT_SPAWN_STARS:
                return Carries<>();
            case HELPER_STAR_ANIM_EVENT::SPAWN_STARS:
                return Carries<>();
        }
        return NotOnTheBus();
    }
};

}  // namespace game
