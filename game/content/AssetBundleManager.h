#pragma once
// The one loader of content bundles: preloads bundle lists into the versioned cache with
// weighted progress, keeps the bundles opened for asset loading, and loads single assets,
// sub-asset arrays and named sets out of them through a queue of ten.

#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/assets/Bundle.h"
#include "engine/assets/BundleAsset.h"
#include "engine/assets/BundleRequest.h"
#include "engine/assets/BundleStore.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/RoutineHandle.h"
#include "engine/core/RoutineWait.h"
#include "engine/render/Sprite.h"
#include "game/content/ArraySpritesCache.h"
#include "game/content/AssetBundleCache.h"
#include "game/content/AssetBundleInfo.h"
#include "game/content/AssetBundleResponse.h"
#include "game/content/AssetFromBundle.h"
#include "game/content/SpritesCache.h"
#include "game/core/CoroutineQueue.h"

namespace game {

class AssetBundleManager : public engine::Component {
public:
    // Set by the first Awake and cleared when that component is destroyed, so it can be null and
    // has to be tested.
    static inline AssetBundleManager* Instance = nullptr;
    // The limit handed to the queue. The Get templates run under it; the server's preload list is
    // started directly and takes no place in the queue.
    static constexpr uint32_t MAX_ACTIVE_REQUESTS = 10;

    // An empty function is allowed: the load still runs, without a callback.
    template <class T>
    using ResponseAction = std::function<void(const AssetBundleResponse<T>&)>;
    template <class T>
    using ArrayResponseAction = std::function<void(const AssetBundleResponseArray<T>&)>;
    template <class T>
    using DictionaryResponseAction = std::function<void(const AssetBundleResponseDictionary<T>&)>;
    using BundleAction = std::function<void(std::shared_ptr<engine::Bundle>)>;

    // Read every bundle from the application package instead of downloading it.
    bool UseStreamingAssets = false;

    // A load made first (the page being opened) goes ahead of the requests and worker loads
    // waiting their turn.
    template <class T>
    void GetFromAssetBundle(AssetBundleInfo bundleInfo, std::string assetName,
                            ResponseAction<T> result, std::vector<std::any> data,
                            bool forceStreamingAssets = false, bool first = false) {
        engine::Routine load =
            LoadAssetBundle<T>(std::move(bundleInfo), std::move(assetName), std::move(result),
                               std::move(data), forceStreamingAssets, first);
        if (first) {
            coroutineQueue->RunFirst(std::move(load));
        } else {
            coroutineQueue->Run(std::move(load));
        }
    }
    template <class T>
    void GetArrayFromAssetBundle(AssetBundleInfo bundleInfo, std::string assetName,
                                 ArrayResponseAction<T> result, std::vector<std::any> data) {
        coroutineQueue->Run(LoadAssetsArray<T>(std::move(bundleInfo), std::move(assetName),
                                               std::move(result), std::move(data)));
    }
    template <class T>
    void GetDictionatyFromAssetBundle(AssetBundleInfo bundleInfo,
                                      std::vector<std::string> assetsNames,
                                      DictionaryResponseAction<T> result,
                                      std::vector<std::any> data) {
        coroutineQueue->Run(LoadAssetBundleDictionary<T>(
            std::move(bundleInfo), std::move(assetsNames), std::move(result), std::move(data)));
    }

    // Preloads the bundles into the engine's cache, one after another; missing callbacks
    // default to the bus broadcasts. Callers start it on a host of their own.
    engine::Routine LoadAssetBundlesCoroutine(std::vector<std::string> urls,
                                              std::function<void(float)> progressAction,
                                              std::function<void()> onEndAction,
                                              bool forceStreamingAssets);
    // The server's preload list replaces the one it sent before.
    void LoadAssetBundles(const std::optional<std::vector<std::string>>& urls);

    // Calls back with the opened bundle, or logs and does not call back.
    engine::Routine GetOrLoadAssetBundle(AssetBundleInfo bundleInfo, BundleAction callback,
                                         bool forceStreamingAssets);
    bool IsBundleLoading(const std::string& name) const;
    void AddAssetBundleToCache(const std::string& name, std::shared_ptr<engine::Bundle> bundle);
    // Counts a reference on a hit.
    std::shared_ptr<engine::Bundle> GetAssetBundleFromCache(const std::string& name);
    void TryUnloadAssetBundle(const std::string& name);
    // Null when the name has no entry.
    const AssetBundleCache* FindAssetBundleCache(const std::string& name) const;
    // Scene bundles stay open after their preload so that their scenes can be loaded.
    std::shared_ptr<engine::Bundle> GetSceneBundle(const std::string& name) const;

    // The argument type picks the cache: single sprites are counted in one, arrays in the other.
    void AddSpriteReferences(const std::shared_ptr<engine::Sprite>& sprite);
    void AddSpriteReferences(const std::shared_ptr<SpriteArray>& sprites);
    void TryUnloadSprite(const std::shared_ptr<engine::Sprite>& sprite);
    void TryUnloadSprite(const std::shared_ptr<SpriteArray>& sprites);

    static void DefaultProgressAction(float progress);
    static void DefaultEndAction();

    SpritesCache& spritesCache() { return spritesCache_; }
    ArraySpritesCache& arraySpritesCache() { return arraySpritesCache_; }
    CoroutineQueue& queue() { return *coroutineQueue; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    // The preload step of one bundle of a list.
    engine::Routine LoadAssetBundle(AssetBundleInfo bundleInfo,
                                    std::function<void(float)> progressAction, float share,
                                    float startProgress, bool forceStreamingAssets);
    template <class T>
    engine::Routine LoadAssetBundle(AssetBundleInfo bundleInfo, std::string assetName,
                                    ResponseAction<T> result, std::vector<std::any> data,
                                    bool forceStreamingAssets, bool first);
    template <class T>
    engine::Routine LoadAssetsArray(AssetBundleInfo bundleInfo, std::string assetName,
                                    ArrayResponseAction<T> result, std::vector<std::any> data);
    template <class T>
    engine::Routine LoadAssetBundleDictionary(AssetBundleInfo bundleInfo,
                                              std::vector<std::string> assetsNames,
                                              DictionaryResponseAction<T> result,
                                              std::vector<std::any> data);

    // Loads one asset on a worker; *out is null when it is missing or does not decode, and the
    // bundle's cached copy is then dropped so that the next run downloads it again.
    engine::Routine LoadFromBundle(std::shared_ptr<engine::Bundle> bundle,
                                   AssetBundleInfo bundleInfo, std::string assetName,
                                   std::shared_ptr<engine::BundleAsset>* out, bool first = false);
    // The finished request's bundle; a file that does not open is logged and dropped from the
    // cache. Null after a failed request.
    std::shared_ptr<engine::Bundle> OpenRequested(const AssetBundleInfo& bundleInfo,
                                                  const engine::BundleRequest& request);
    static std::shared_ptr<engine::Bundle> OpenPackaged(const AssetBundleInfo& bundleInfo);

    std::unique_ptr<CoroutineQueue> coroutineQueue;
    // Keyed by name without the version, so a request for another version of an open bundle gets
    // the one already open.
    std::map<std::string, AssetBundleCache> assetBundleCache;
    // Downloads by bundle name. GetOrLoadAssetBundle waits on an entry here rather than start a
    // second download under the same name.
    std::map<std::string, std::shared_ptr<engine::BundleRequest>> loadingAssetBundles;
    // Filled by preloads and not erased from here, so a scene bundle stays open until the manager
    // goes or a later preload replaces it.
    std::map<std::string, std::shared_ptr<engine::Bundle>> sceneBundles;
    // Names opened from the versioned cache, whose copy is dropped when an asset fails.
    std::set<std::string> cachedBundles;
    // Kept so that a new server list can stop the one still running.
    engine::RoutineHandle loadAssetBundlesCoroutine;
    // Two caches, because one asset name can be asked for as a single sprite and as an array, with
    // different results.
    SpritesCache spritesCache_;
    ArraySpritesCache arraySpritesCache_;
};

template <class T>
engine::Routine AssetBundleManager::LoadAssetBundle(AssetBundleInfo bundleInfo,
                                                    std::string assetName, ResponseAction<T> result,
                                                    std::vector<std::any> data,
                                                    bool forceStreamingAssets, bool first) {
    std::shared_ptr<T> asset;
    if constexpr (std::is_same_v<T, engine::Sprite>) {
        asset = spritesCache_.GetSpriteFromCache(bundleInfo.name, assetName);
    }
    if (!asset) {
        std::shared_ptr<engine::Bundle> bundle;
        engine::Routine open = GetOrLoadAssetBundle(
            bundleInfo, [&bundle](std::shared_ptr<engine::Bundle> opened) { bundle = opened; },
            forceStreamingAssets);
        co_await std::move(open);
        if (bundle) {
            std::shared_ptr<engine::BundleAsset> loaded;
            engine::Routine load = LoadFromBundle(bundle, bundleInfo, assetName, &loaded, first);
            co_await std::move(load);
            if (loaded) {
                asset = AssetFromBundle<T>::From(*loaded);
            }
            if constexpr (std::is_same_v<T, engine::Sprite>) {
                spritesCache_.AddSpriteToCache(bundleInfo.name, assetName, asset);
            }
        }
        TryUnloadAssetBundle(bundleInfo.name);
    }
    co_await engine::NextFrame{};
    if (result) {
        result(AssetBundleResponse<T>{std::move(bundleInfo), std::move(assetName), std::move(asset),
                                      std::move(data)});
    }
}

template <class T>
engine::Routine AssetBundleManager::LoadAssetsArray(AssetBundleInfo bundleInfo,
                                                    std::string assetName,
                                                    ArrayResponseAction<T> result,
                                                    std::vector<std::any> data) {
    std::shared_ptr<std::vector<std::shared_ptr<T>>> assets;
    if constexpr (std::is_same_v<T, engine::Sprite>) {
        assets = arraySpritesCache_.GetSpriteFromCache(bundleInfo.name, assetName);
    }
    if (!assets) {
        std::shared_ptr<engine::Bundle> bundle;
        engine::Routine open = GetOrLoadAssetBundle(
            bundleInfo, [&bundle](std::shared_ptr<engine::Bundle> opened) { bundle = opened; },
            false);
        co_await std::move(open);
        if (!bundle) {
            TryUnloadAssetBundle(bundleInfo.name);
            co_return;
        }
        std::shared_ptr<engine::BundleAsset> loaded;
        engine::Routine load = LoadFromBundle(bundle, bundleInfo, assetName, &loaded);
        co_await std::move(load);
        if (loaded) {
            assets = AssetFromBundle<T>::Array(*loaded);
        }
        if constexpr (std::is_same_v<T, engine::Sprite>) {
            arraySpritesCache_.AddSpriteToCache(bundleInfo.name, assetName, assets);
        }
        TryUnloadAssetBundle(bundleInfo.name);
    }
    co_await engine::NextFrame{};
    if (result) {
        result(AssetBundleResponseArray<T>{std::move(bundleInfo), std::move(assetName),
                                           std::move(assets), std::move(data)});
    }
}

template <class T>
engine::Routine AssetBundleManager::LoadAssetBundleDictionary(AssetBundleInfo bundleInfo,
                                                              std::vector<std::string> assetsNames,
                                                              DictionaryResponseAction<T> result,
                                                              std::vector<std::any> data) {
    std::shared_ptr<engine::Bundle> bundle;
    engine::Routine open = GetOrLoadAssetBundle(
        bundleInfo, [&bundle](std::shared_ptr<engine::Bundle> opened) { bundle = opened; }, false);
    co_await std::move(open);
    if (!bundle) {
        TryUnloadAssetBundle(bundleInfo.name);
        co_return;
    }
    // Shared with the loads, which may answer after this routine was stopped.
    auto loaded = std::make_shared<std::map<std::string, std::shared_ptr<engine::BundleAsset>>>();
    auto pending = std::make_shared<size_t>(assetsNames.size());
    for (size_t i = 0; i < assetsNames.size(); ++i) {
        if (i > 0) {
            co_await engine::NextFrame{};
        }
        const std::string& name = assetsNames[i];
        bundle->LoadAsync(name, [loaded, pending, name](std::shared_ptr<engine::BundleAsset> a) {
            (*loaded)[name] = std::move(a);
            --*pending;
        });
    }
    if (*pending > 0) {
        engine::WaitUntil allLoaded([pending] { return *pending == 0; });
        co_await allLoaded;
    }
    std::map<std::string, std::shared_ptr<T>> assets;
    for (const std::string& name : assetsNames) {
        const auto& found = (*loaded)[name];
        assets[name] = found ? AssetFromBundle<T>::From(*found) : nullptr;
    }
    co_await engine::NextFrame{};
    if (result) {
        result(AssetBundleResponseDictionary<T>{std::move(bundleInfo), std::move(assetsNames),
                                                std::move(assets), std::move(data)});
    }
    TryUnloadAssetBundle(bundleInfo.name);
}

}  // namespace game
