#pragma once
// A bundle reference string "type%base%name%version[%size]" taken apart: where the bundle is
// downloaded from, which cached version it is, and how much it weighs in preload progress.

#include <cstdint>
#include <string>

struct AssetBundleInfo {
    static constexpr char SCENE_TYPE[] = "sb";
    static constexpr char ASSET_TYPE[] = "ab";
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
