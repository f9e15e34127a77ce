#pragma once
// A bundle opened for asset loading and how many loads hold it.

#include <cstdint>
#include <memory>

#include "engine/assets/Bundle.h"

namespace game {

struct AssetBundleCache {
    std::shared_ptr<engine::Bundle> assetBundle;
    int32_t referencedCount = 0;
};

}  // namespace game
