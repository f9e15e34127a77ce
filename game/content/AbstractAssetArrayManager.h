/*
 * Delivers an array of assets to a container, from the cache when it is there and otherwise
 * through the bundle loader. GetAssetArray resolves the URL, then hands over a stored array at
 * once or queues a load with the container packed into the request. ExecuteInstantiateResponse
 * later unpacks that container, after putting the array in the cache for later requests. Plain
 * callbacks take the same path, wrapped as containers.
 */
#pragma once
// Base of the managers of asset arrays (an asset with its sub-assets, such as animation
// frames): the same per-bundle cache and loader queue as the single-asset managers.

#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "game/content/AssetBundleManager.h"
#include "game/content/AssetBundleResponse.h"
#include "game/content/AssetContainer.h"
#include "game/content/BundleAssetCaches.h"
#include "game/content/ContainerRef.h"

namespace game {

template <class T>
class AbstractAssetArrayManager : public BundleAssetCaches<std::vector<std::shared_ptr<T>>> {
public:
    using Array = std::vector<std::shared_ptr<T>>;
    using Container = AssetArrayContainer<T>;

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

    // False means the URL did not resolve and the container will hear nothing; true means handed
    // over or queued, and delivery may happen before the return.
    bool GetAssetArray(const std::string& assetsUrl,
                       ContainerRef<AssetArrayContainer<T>> container) {
        // The base class depends on T, so its members are found only through this->.
        auto lookup = this->Resolve(assetsUrl);
        if (!lookup) {
            return false;
        }
        if (lookup->stored) {
            if (AssetArrayContainer<T>* target = container.get()) {
                target->SetAssets(*lookup->stored, assetsUrl);
            }
            return true;
        }
        AssetBundleManager* loader = lookup->loader;
        // The load may outlast this manager; the response is then dropped, neither cached nor
        // delivered.
        engine::Ref<engine::Component> self(this);
        loader->GetArrayFromAssetBundle<T>(
            std::move(lookup->address.bundleInfo), std::move(lookup->address.assetName),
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
        // The wrapper has no other owner, so the reference itself must keep it alive until the
        // array arrives.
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
        // Caching comes first and does not depend on a waiting container, so an array whose
        // receiver is gone is still kept.
        this->getCurrentChache(response.bundleInfo.name).Add(response.assetName, response.assets);
        if (response.data.empty()) {
            return;
        }
        // The cast gives null unless the packed type matches exactly, so data of another kind is
        // passed over.
        if (const auto* ref =
                std::any_cast<ContainerRef<AssetArrayContainer<T>>>(&response.data[0])) {
            if (AssetArrayContainer<T>* container = ref->get()) {
                container->SetAssets(response.assets,
                                     response.bundleInfo.rawUrl + "#" + response.assetName);
            }
        }
    }
};

}  // namespace game
