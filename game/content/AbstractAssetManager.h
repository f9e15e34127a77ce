#pragma once
// Base of the asset managers of one kind each: resolves an asset address through a small
// per-bundle cache of what was handed out before, else queues a load at the bundle loader.

#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "game/content/AssetBundleManager.h"
#include "game/content/AssetBundleResponse.h"
#include "game/content/AssetContainer.h"
#include "game/content/BundleAssetCaches.h"
#include "game/content/ContainerRef.h"

namespace game {

template <class T>
class AbstractAssetManager : public BundleAssetCaches<T> {
public:
    using Container = AssetContainer<T>;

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
    // For the asset someone is waiting on now (the page being opened): its load goes ahead of
    // the loads waiting their turn.
    bool GetAssetFirst(const std::string& assetUrl, ContainerRef<AssetContainer<T>> container,
                       bool forceStreamingAssets) {
        if (FindOrQueue(assetUrl, container, forceStreamingAssets, true)) {
            return true;
        }
        return !forceStreamingAssets && GetFromFallback(assetUrl, container);
    }
    bool GetAsset(const std::string& assetUrl, std::function<void(std::shared_ptr<T>)> callback) {
        return GetAsset(assetUrl, ContainerRef<AssetContainer<T>>::Owning(
                                      std::make_shared<AssetActionWrapper>(std::move(callback))));
    }

    void ExecuteInstantiateResponse(const AssetBundleResponse<T>& response) {
        this->getCurrentChache(response.bundleInfo.name).Add(response.assetName, response.asset);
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

protected:
    // The web fallback of the kinds that have one.
    virtual bool GetFromFallback(const std::string& /*assetUrl*/,
                                 const ContainerRef<AssetContainer<T>>& /*container*/) {
        return false;
    }

    bool FindOrQueue(const std::string& assetUrl, const ContainerRef<AssetContainer<T>>& container,
                     bool forceStreamingAssets, bool first = false) {
        auto lookup = this->Resolve(assetUrl);
        if (!lookup) {
            return false;
        }
        if (lookup->stored) {
            if (AssetContainer<T>* target = container.get()) {
                target->SetAsset(*lookup->stored, assetUrl);
            }
            return true;
        }
        AssetBundleManager* loader = lookup->loader;
        engine::Ref<engine::Component> self(this);
        loader->GetFromAssetBundle<T>(
            std::move(lookup->address.bundleInfo), std::move(lookup->address.assetName),
            [self, this](const AssetBundleResponse<T>& response) {
                if (self) {
                    ExecuteInstantiateResponse(response);
                }
            },
            {std::any(container)}, forceStreamingAssets, first);
        return true;
    }
};

}  // namespace game
