#pragma once
// Base of the managers of asset arrays (an asset with its sub-assets, such as animation
// frames): the same per-bundle cache and loader queue as the single-asset managers.

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "game/content/AssetAddress.h"
#include "game/content/AssetBundleManager.h"
#include "game/content/AssetBundleResponse.h"
#include "game/content/AssetContainer.h"
#include "game/content/ContainerRef.h"
#include "game/content/LimitedSizeDictionary.h"

template <class T>
class AbstractAssetArrayManager : public engine::Component {
public:
    static constexpr size_t CACHE_CAPACITY = 10;
    using Array = std::vector<std::shared_ptr<T>>;
    using Container = AssetArrayContainer<T>;
    using Cache = LimitedSizeDictionary<std::string, std::shared_ptr<Array>>;

    // An AssetArrayContainer made from a plain callback.
    class AssetActionWrapper : public AssetArrayContainer<T> {
    public:
        explicit AssetActionWrapper(std::function<void(std::shared_ptr<Array>)> action)
            : action_(std::move(action)) {}
        void SetAssets(std::shared_ptr<Array> assets, const std::string& /*url*/) override {
            if (!action_) {
                engine::Log::Error("Asset action is null");
                return;
            }
            action_(std::move(assets));
        }

    private:
        std::function<void(std::shared_ptr<Array>)> action_;
    };

    bool GetAssetArray(const std::string& assetsUrl,
                       ContainerRef<AssetArrayContainer<T>> container) {
        AssetAddress address;
        if (!AssetAddress::Parse(assetsUrl, address)) {
            return false;
        }
        Cache& bundleCache = getCurrentChache(address.bundleInfo.name);
        if (const std::shared_ptr<Array>* stored = bundleCache.Find(address.assetName)) {
            if (AssetArrayContainer<T>* target = container.get()) {
                target->SetAssets(*stored, assetsUrl);
            }
            return true;
        }
        AssetBundleManager* loader = AssetBundleManager::Instance;
        if (!loader) {
            engine::Log::Error("Can`t load " + assetsUrl + ": AssetBundleManager.Instance == null");
            return false;
        }
        engine::Ref<engine::Component> self(this);
        loader->GetArrayFromAssetBundle<T>(
            std::move(address.bundleInfo), std::move(address.assetName),
            [self, this](const AssetBundleResponseArray<T>& response) {
                if (self) {
                    ExecuteInstantiateResponse(response);
                }
            },
            {std::any(container)});
        return true;
    }
    bool GetAssetArray(const std::string& assetUrl,
                       std::function<void(std::shared_ptr<Array>)> callback) {
        return GetAssetArray(assetUrl,
                             ContainerRef<AssetArrayContainer<T>>::Owning(
                                 std::make_shared<AssetActionWrapper>(std::move(callback))));
    }
    // The same as GetAssetArray, under the name every manager offers.
    bool GetAsset(const std::string& assetUrl, ContainerRef<AssetArrayContainer<T>> container) {
        return GetAssetArray(assetUrl, std::move(container));
    }
    bool GetAsset(const std::string& assetUrl,
                  std::function<void(std::shared_ptr<Array>)> callback) {
        return GetAssetArray(assetUrl, std::move(callback));
    }

    void ExecuteInstantiateResponse(const AssetBundleResponseArray<T>& response) {
        getCurrentChache(response.bundleInfo.name).Add(response.assetName, response.assets);
        if (response.data.empty()) {
            return;
        }
        if (const auto* ref =
                std::any_cast<ContainerRef<AssetArrayContainer<T>>>(&response.data[0])) {
            if (AssetArrayContainer<T>* container = ref->get()) {
                container->SetAssets(response.assets,
                                     response.bundleInfo.rawUrl + "#" + response.assetName);
            }
        }
    }

    void ClearCache() { cache.clear(); }

    const Cache* FindCache(const std::string& bundleName) const {
        auto found = cache.find(bundleName);
        return found == cache.end() ? nullptr : &found->second;
    }

protected:
    Cache& getCurrentChache(const std::string& bundleName) {
        auto found = cache.find(bundleName);
        if (found == cache.end()) {
            found = cache.emplace(bundleName, Cache(CACHE_CAPACITY)).first;
        }
        return found->second;
    }

    std::map<std::string, Cache> cache;
};
