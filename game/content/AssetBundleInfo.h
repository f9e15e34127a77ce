#pragma once
// A bundle reference string taken apart for loading: where the bundle is downloaded from,
// which cached version it is, and how much it weighs in preload progress.

#include <cstdint>
#include <string>
#include <string_view>

#include "protocol/BundleReference.h"

namespace game {

struct AssetBundleInfo {
    static constexpr std::string_view SCENE_TYPE = protocol::BundleReference::SCENE_TYPE;
    static constexpr std::string_view ASSET_TYPE = protocol::BundleReference::ASSET_TYPE;
    // Base address, platform folder, bundle name.
    static constexpr char URL_TEMPLATE[] = "{0}{1}/{2}";

    std::string url;
    std::string rawUrl;
    uint32_t version = 0;
    std::string type;
    float size = 0;
    std::string name;

    // A string of three fields or fewer sets only rawUrl.
    static AssetBundleInfo FromUrl(const std::string& bundleUrl);
    bool IsSceneBundle() const;
    bool IsAssetBundle() const;
};

}  // namespace game
