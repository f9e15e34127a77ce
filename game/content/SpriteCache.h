#pragma once
// A decoded sprite kept by the bundle loader, with how many holders show it.

#include <cstdint>
#include <memory>

#include "engine/render/Sprite.h"

namespace game {

struct SpriteCache {
    std::shared_ptr<engine::Sprite> sprite;
    int32_t referencedCount = 0;
};

}  // namespace game
