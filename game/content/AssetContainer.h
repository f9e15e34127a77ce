#pragma once
// The interfaces through which a consumer receives what it asked an asset manager for: the
// asset, or null when it could not be had, with the address it was asked for.

#include <memory>
#include <string>
#include <vector>

namespace game {

template <class T>
class AssetContainer {
public:
    virtual ~AssetContainer() = default;
    virtual void SetAsset(std::shared_ptr<T> asset, const std::string& url) = 0;
};

template <class T>
class AssetArrayContainer {
public:
    virtual ~AssetArrayContainer() = default;
    virtual void SetAssets(std::shared_ptr<std::vector<std::shared_ptr<T>>> assets,
                           const std::string& url) = 0;
};

}  // namespace game
