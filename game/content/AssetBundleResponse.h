#pragma once
// What the bundle loader hands back for one asset, one asset's sub-assets, or several named
// assets; data is the caller's own list, passed through untouched.

#include <any>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/content/AssetBundleInfo.h"

namespace game {

template <class T>
struct AssetBundleResponse {
    AssetBundleInfo bundleInfo;
    std::string assetName;
    // Null when the asset could not be loaded.
    std::shared_ptr<T> asset;
    std::vector<std::any> data;
};

template <class T>
struct AssetBundleResponseArray {
    AssetBundleInfo bundleInfo;
    std::string assetName;
    // Null when the asset could not be loaded.
    std::shared_ptr<std::vector<std::shared_ptr<T>>> assets;
    std::vector<std::any> data;
};

template <class T>
struct AssetBundleResponseDictionary {
    AssetBundleInfo bundleInfo;
    std::vector<std::string> assetsNames;
    // A name that failed maps to null.
    std::map<std::string, std::shared_ptr<T>> assets;
    std::vector<std::any> data;
};

}  // namespace game
