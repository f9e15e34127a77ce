/*
 * Splits an asset address at its single "#", so that "ref#icon" gives the bundle reference "ref"
 * and the asset name "icon".
 */
#include "game/content/AssetAddress.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace game {

bool AssetAddress::Parse(const std::string& assetUrl, AssetAddress& out) {
    if (assetUrl.empty()) {
        engine::Log::Error("Empty asset url!!!");
        return false;
    }
    const size_t hash = assetUrl.find('#');
    if (hash == std::string::npos || std::count(assetUrl.begin(), assetUrl.end(), '#') != 1) {
        engine::Log::Error("Invalid asset url: " + assetUrl);
        return false;
    }
    out.bundleInfo = AssetBundleInfo::FromUrl(assetUrl.substr(0, hash));
    out.assetName = assetUrl.substr(hash + 1);
    // By now out is filled, even when the bundle's type makes the result false.
    return out.bundleInfo.IsAssetBundle();
}

}  // namespace game
