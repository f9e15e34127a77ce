/*
 * Turns a bundle reference string into the download address, version and progress weight the
 * loader works with.
 */
#include "game/content/AssetBundleInfo.h"

#include <optional>

#include "game/core/Utility.h"
#include "protocol/BundleReference.h"

namespace game {

namespace {

// Preload progress weighs bundles in kibibytes.
constexpr double kSizeScale = 1.0 / 1024;

}  // namespace

AssetBundleInfo AssetBundleInfo::FromUrl(const std::string& bundleUrl) {
    AssetBundleInfo info;
    info.rawUrl = bundleUrl;
    const std::optional<protocol::BundleReference> reference =
        protocol::BundleReference::Parse(bundleUrl);
    if (!reference) {
        // The empty url left here makes GetOrLoadAssetBundle skip fetching and log the bundle as
        // missing.
        return info;
    }
    info.type = reference->type;
    info.name = reference->name;
    info.url = reference->base + Utility::GetPlatformForAssetBundles() + "/" + reference->name;
    info.version = reference->version;
    // A size of 2048 becomes a weight of 2; a reference without a size weighs 0.
    info.size = static_cast<float>(reference->size.value_or(0) * kSizeScale);
    return info;
}

bool AssetBundleInfo::IsSceneBundle() const {
    return type == SCENE_TYPE;
}

bool AssetBundleInfo::IsAssetBundle() const {
    return type == ASSET_TYPE;
}

}  // namespace game
