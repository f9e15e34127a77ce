#pragma once
// An asset address, a bundle reference string, "#" and an asset name, split into its parts.

#include <string>

#include "game/content/AssetBundleInfo.h"

namespace game {

struct AssetAddress {
    AssetBundleInfo bundleInfo;
    std::string assetName;

    // Logs "Empty asset url!!!" or "Invalid asset url: " and gives false for a malformed
    // address; false without a log for a bundle that is not an asset bundle.
    static bool Parse(const std::string& assetUrl, AssetAddress& out);
};

}  // namespace game
