#pragma once
// Base of the asset managers of one kind each: resolves an asset address through a small
// per-bundle cache of what was handed out before, else queues a load at the bundle loader.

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
#include "game/content/AssetBundleInfo.h"
#include "game/content/AssetBundleManager.h"
#include "game/content/AssetBundleResponse.h"
#include "game/content/AssetContainer.h"
#include "game/content/ContainerRef.h"
#include "game/content/LimitedSizeDictionary.h"

template <class T>
class AbstractAssetManager : public engine::Component {
public:
    static constexpr size_t CACHE_CAPACITY = 10;
    using Container = AssetContainer<T>;
    using Cache = LimitedSizeDictionary<std::string, std::shared_ptr<T>>;

    // An AssetContainer made from a plain callback, for callers without a container.
    class AssetActionWrapper : public AssetContainer<T> {
    public:
        explicit AssetActionWrapper(std::function<void(std::shared_ptr<T>)> action)
            : action_(std::move(action)) {}
        void SetAsset(std::shared_ptr<T> asset, const std::string& /*url*/) override {
            if (!action_) {
                engine::Log::Error("Asset action is null");
                return;
            }
            action_(std::move(asset));
        }

    private:
        std::function<void(std::shared_ptr<T>)> action_;
    };

    // False for an address that cannot name a bundle asset (and no fallback took it).
    bool GetAsset(const std::string& assetUrl, ContainerRef<AssetContainer<T>> container) {
        if (FindOrQueue(assetUrl, container, false)) {
            return true;
        }
        return GetFromFallback(assetUrl, container);
    }
    bool GetAsset(const std::string& assetUrl, std::function<void(std::shared_ptr<T>)> callback) {
        return GetAsset(assetUrl, ContainerRef<AssetContainer<T>>::Owning(
                                      std::make_shared<AssetActionWrapper>(std::move(callback))));
    }

    void ExecuteInstantiateResponse(const AssetBundleResponse<T>& response) {
        getCurrentChache(response.bundleInfo.name).Add(response.assetName, response.asset);
        if (response.data.empty()) {
            return;
        }
        if (const auto* ref = std::any_cast<ContainerRef<AssetContainer<T>>>(&response.data[0])) {
            if (AssetContainer<T>* container = ref->get()) {
                container->SetAsset(response.asset,
                                    response.bundleInfo.rawUrl + "#" + response.assetName);
            }
        }
    }

    void ClearCache() { cache.clear(); }

    // Null when the bundle has no cache yet.
    const Cache* FindCache(const std::string& bundleName) const {
        auto found = cache.find(bundleName);
        return found == cache.end() ? nullptr : &found->second;
    }

protected:
    // The web fallback of the kinds that have one.
    virtual bool GetFromFallback(const std::string& /*assetUrl*/,
                                 const ContainerRef<AssetContainer<T>>& /*container*/) {
        return false;
    }

    bool FindOrQueue(const std::string& assetUrl, const ContainerRef<AssetContainer<T>>& container,
                     bool forceStreamingAssets) {
        AssetAddress address;
        if (!AssetAddress::Parse(assetUrl, address)) {
            return false;
        }
        Cache& bundleCache = getCurrentChache(address.bundleInfo.name);
        if (const std::shared_ptr<T>* stored = bundleCache.Find(address.assetName)) {
            if (AssetContainer<T>* target = container.get()) {
                target->SetAsset(*stored, assetUrl);
            }
            return true;
        }
        AssetBundleManager* loader = AssetBundleManager::Instance;
        if (!loader) {
            engine::Log::Error("Can`t load " + assetUrl + ": AssetBundleManager.Instance == null");
            return false;
        }
        engine::Ref<engine::Component> self(this);
        loader->GetFromAssetBundle<T>(
            std::move(address.bundleInfo), std::move(address.assetName),
            [self, this](const AssetBundleResponse<T>& response) {
                if (self) {
                    ExecuteInstantiateResponse(response);
                }
            },
            {std::any(container)}, forceStreamingAssets);
        return true;
    }

    Cache& getCurrentChache(const std::string& bundleName) {
        auto found = cache.find(bundleName);
        if (found == cache.end()) {
            found = cache.emplace(bundleName, Cache(CACHE_CAPACITY)).first;
        }
        return found->second;
    }

    std::map<std::string, Cache> cache;
};
