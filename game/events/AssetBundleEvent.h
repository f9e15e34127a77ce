#pragma once
// Bus events of the bundle loader: preload progress (progress, book key), one book's bundle
// finished (book key), and the end of a preload list.

#include <optional>
#include <string>

#include "game/core/EventCatalogue.h"
#include "protocol/EnumInfo.h"

namespace game {

GAME_ENUM(ASSET_BUNDLE_EVENT, ASSET_BUNDLE_LOAD_PROGRESS = 0, ASSET_BUNDLE_SINGLE_LOADED = 1,
          ASSET_BUNDLES_LOADED = 2);

template <>
struct EventCatalogue<ASSET_BUNDLE_EVENT> {
    static consteval EventPayload PayloadOf(ASSET_BUNDLE_EVENT e) {
        switch (e) {
            case ASSET_BUNDLE_EVENT::ASSET_BUNDLE_LOAD_PROGRESS:
                return Carries<float, std::optional<std::string>>();
            case ASSET_BUNDLE_EVENT::ASSET_BUNDLE_SINGLE_LOADED:
                return Carries<std::string>();
            case ASSET_BUNDLE_EVENT::ASSET_BUNDLES_LOADED:
                return Carries<>();
        }
        return NotOnTheBus();
    }
};

}  // namespace game
