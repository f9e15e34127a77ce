/*
 * Preloads bundle lists and opens bundles for single loads, both keyed by bundle name. A preload
 * takes its list one bundle at a time, reports weighted progress and keeps only scene bundles
 * open. GetOrLoadAssetBundle serves the asset loads: it looks in assetBundleCache, waits for a
 * running download of that name or fetches the bundle itself, and LoadFromBundle then reads an
 * asset out of it. The two paths meet in loadingAssetBundles, where a preload aborts an asset
 * download it finds. Awake must run before a load is queued, since it creates coroutineQueue.
 */
#include "game/content/AssetBundleManager.h"

#include <charconv>
#include <cmath>
#include <optional>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "game/core/Messenger.h"
#include "game/events/AssetBundleEvent.h"
#include "game/events/CommandEvents.h"
#include "game/net/ItemBuffer.h"
#include "protocol/CommandEnums.h"

namespace game {

namespace {

constexpr double kPackageOpenPause = 0.1;

// std::to_chars ignores the locale, so the decimal mark is always a point, and it writes the
// shortest text that reads back as the same value: 12.5 gives "12.5" and 2 gives "2".
std::string FormatFloat(float value) {
    char text[32];
    auto [end, error] = std::to_chars(text, text + sizeof text, value);
    return error == std::errc{} ? std::string(text, end) : std::string("0");
}

}  // namespace

void AssetBundleManager::Awake() {
    // A second manager stops here, without a queue or a listener of its own.
    if (Instance) {
        return;
    }
    Instance = this;
    engine::GameObject::DontDestroyOnLoad(gameObject());
    // The queue's callbacks hold this Ref instead of a bare pointer, so after the component is
    // destroyed they start and stop nothing.
    engine::Ref<engine::Component> self(this);
    coroutineQueue = std::make_unique<CoroutineQueue>(
        MAX_ACTIVE_REQUESTS,
        [self](engine::Routine routine) {
            return self ? self->StartRoutine(std::move(routine)) : engine::RoutineHandle{};
        },
        [self](engine::RoutineHandle handle) {
            if (self) {
                self->StopRoutine(handle);
            }
        });
    Messenger<std::optional<std::vector<std::string>>>::AddListener(
        protocol::ITEM_COMMAND::ASSET_BUNDLES,
        Messenger<std::optional<std::vector<std::string>>>::Handler::Bind(
            this, &AssetBundleManager::LoadAssetBundles),
        gameObject());
}

void AssetBundleManager::OnDestroy() {
    if (Instance == this) {
        Instance = nullptr;
    }
}

void AssetBundleManager::LoadAssetBundles(const std::optional<std::vector<std::string>>& urls) {
    if (Instance != this) {
        return;
    }
    if (!urls) {
        engine::Log::Warning("The server sent no readable list of bundles to preload.");
        return;
    }
    // Two preloads side by side would both report progress, so the running one is stopped first.
    if (loadAssetBundlesCoroutine) {
        StopRoutine(loadAssetBundlesCoroutine);
    }
    loadAssetBundlesCoroutine = StartRoutine(
        LoadAssetBundlesCoroutine(*urls, DefaultProgressAction, DefaultEndAction, false));
}

engine::Routine AssetBundleManager::LoadAssetBundlesCoroutine(
    std::vector<std::string> urls, std::function<void(float)> progressAction,
    std::function<void()> onEndAction, bool forceStreamingAssets) {
    if (!progressAction) {
        progressAction = DefaultProgressAction;
    }
    if (!onEndAction) {
        onEndAction = DefaultEndAction;
    }
    float progress = 0;
    std::vector<AssetBundleInfo> infos;
    // The weights are summed before the first load, because each share is a part of the whole:
    // sizes 100 and 300 give shares 0.25 and 0.75, and progress goes 0, 0.25, 1.
    float sum = 0;
    for (const std::string& url : urls) {
        infos.push_back(AssetBundleInfo::FromUrl(url));
        sum += infos.back().size;
    }
    progressAction(0);
    for (const AssetBundleInfo& info : infos) {
        float share = info.size / sum;
        // When no bundle has a size this is 0 / 0, which is NaN; a single bundle without a size
        // then still takes progress from 0 to 1.
        if (std::isnan(share)) {
            share = 1;
        }
        engine::Routine step =
            LoadAssetBundle(info, progressAction, share, progress, forceStreamingAssets);
        co_await std::move(step);
        // The share is added however the step ended, so a bundle that failed or was already open
        // does not hold the progress back.
        progress += share;
        progressAction(progress);
    }
    // Reached for an empty list too, and after failed bundles, as a step passes no failure on to
    // this loop.
    onEndAction();
}

engine::Routine AssetBundleManager::LoadAssetBundle(AssetBundleInfo bundleInfo,
                                                    std::function<void(float)> progressAction,
                                                    float share, float startProgress,
                                                    bool forceStreamingAssets) {
    // An asset load may be downloading the same bundle. Its request is aborted and its entry
    // erased, which also ends the wait of other loads in GetOrLoadAssetBundle.
    if (auto loading = loadingAssetBundles.find(bundleInfo.name);
        loading != loadingAssetBundles.end()) {
        if (!loading->second->isDone()) {
            loading->second->Abort();
        }
        loadingAssetBundles.erase(loading);
    }
    // Already open for asset loading, so there is nothing to fetch; the caller adds the share.
    if (assetBundleCache.contains(bundleInfo.name)) {
        co_return;
    }
    std::shared_ptr<engine::Bundle> bundle;
    uint64_t downloadedBytes = 0;
    if (forceStreamingAssets || UseStreamingAssets) {
        bundle = OpenPackaged(bundleInfo);
        co_await engine::WaitSeconds(kPackageOpenPause);
    } else {
        std::shared_ptr<engine::BundleRequest> request =
            engine::BundleStore::Request(bundleInfo.url, bundleInfo.name, bundleInfo.version);
        while (!request->isDone()) {
            const float downloaded = request->progress();
            if (downloaded > 0) {
                // Maps the download's own 0 to 1 onto this bundle's part of the list: with a start
                // of 0.25 and a share of 0.75, a half-finished download reports 0.625.
                progressAction(startProgress + downloaded * share);
            }
            co_await engine::EndOfFrame{};
        }
        // Opening also checks the file: one that does not open is dropped from the store. Unless
        // it is a scene bundle, the opened bundle is let go when this routine ends.
        bundle = OpenRequested(bundleInfo, *request);
        downloadedBytes = request->downloadedBytes();
    }
    // Only scene bundles stay open; the disk cache keeps the others for asset loading.
    if (bundle && bundleInfo.IsSceneBundle()) {
        sceneBundles[bundleInfo.name] = bundle;
    }
    // A download that does not open as a bundle is not reported as loaded.
    if (bundle && downloadedBytes != 0) {
        ItemBuffer::BundleLoaded(bundleInfo.url + "#" + FormatFloat(bundleInfo.size));
    }
    loadingAssetBundles.erase(bundleInfo.name);
}

// Each successful call leaves one reference on the cache entry, either counted by the lookup or
// set by AddAssetBundleToCache, and the caller gives it back with TryUnloadAssetBundle. The
// callback runs only on success, so callers detect a failure by their bundle still being null.
engine::Routine AssetBundleManager::GetOrLoadAssetBundle(AssetBundleInfo bundleInfo,
                                                         BundleAction callback,
                                                         bool forceStreamingAssets) {
    const std::string name = bundleInfo.name;
    std::shared_ptr<engine::Bundle> bundle = GetAssetBundleFromCache(name);
    if (!bundle && IsBundleLoading(name)) {
        engine::WaitUntil loading([this, name] { return !IsBundleLoading(name); });
        co_await loading;
        // The lookup counts this caller's reference. If the other load failed it finds nothing,
        // and this call goes on to fetch the bundle itself.
        bundle = GetAssetBundleFromCache(name);
    }
    if (!bundle && !bundleInfo.url.empty()) {
        if (!forceStreamingAssets && !UseStreamingAssets) {
            std::shared_ptr<engine::BundleRequest> request =
                engine::BundleStore::Request(bundleInfo.url, name, bundleInfo.version);
            // Registered before the wait, so that another load of this name waits for this request
            // and does not start a second one.
            loadingAssetBundles[name] = request;
            if (!request->isDone()) {
                co_await request->Wait();
            }
            bundle = OpenRequested(bundleInfo, *request);
            // There is no co_await between storing the bundle and erasing the request, so a load
            // waiting for this name finds the bundle in the cache when it resumes.
            if (bundle) {
                AddAssetBundleToCache(name, bundle);
            }
            // A preload may have aborted this download and put its own in its place.
            if (auto loading = loadingAssetBundles.find(name);
                loading != loadingAssetBundles.end() && loading->second == request) {
                loadingAssetBundles.erase(loading);
            }
        } else {
            bundle = OpenPackaged(bundleInfo);
            if (bundle) {
                AddAssetBundleToCache(name, bundle);
            }
            loadingAssetBundles.erase(name);
        }
    }
    if (!bundle) {
        engine::Log::Error("loaded bundle " + name + " is Null!!! url: " + bundleInfo.rawUrl);
        co_return;
    }
    if (callback) {
        callback(bundle);
    }
}

std::shared_ptr<engine::Bundle> AssetBundleManager::OpenRequested(
    const AssetBundleInfo& bundleInfo, const engine::BundleRequest& request) {
    if (!request.error().empty()) {
        engine::Log::Error("Bundle " + bundleInfo.name + " could not be fetched from " +
                           bundleInfo.url + ": " + request.error());
        return nullptr;
    }
    std::string error;
    std::shared_ptr<engine::Bundle> bundle = engine::Bundle::OpenFile(request.path(), error);
    if (!bundle) {
        engine::Log::Error(error);
        // Dropped so that the broken file is not opened again from the store.
        engine::BundleStore::Drop(bundleInfo.name, bundleInfo.version);
        return nullptr;
    }
    // Only bundles from the store are noted here. LoadFromBundle checks the set before dropping a
    // copy, so a packaged bundle with a missing asset leaves the store alone unless the same name
    // was also opened from there.
    cachedBundles.insert(bundleInfo.name);
    return bundle;
}

std::shared_ptr<engine::Bundle> AssetBundleManager::OpenPackaged(
    const AssetBundleInfo& bundleInfo) {
    const std::filesystem::path path = engine::BundleStore::PackagePath(bundleInfo.name);
    if (path.empty()) {
        engine::Log::Error("Bundle " + bundleInfo.name + " is not in the application package");
        return nullptr;
    }
    std::string error;
    std::shared_ptr<engine::Bundle> bundle = engine::Bundle::OpenFile(path, error);
    if (!bundle) {
        engine::Log::Error(error);
    }
    return bundle;
}

engine::Routine AssetBundleManager::LoadFromBundle(std::shared_ptr<engine::Bundle> bundle,
                                                   AssetBundleInfo bundleInfo,
                                                   std::string assetName,
                                                   std::shared_ptr<engine::BundleAsset>* out,
                                                   bool first) {
    // Shared with the worker's answer, which may come after this routine was stopped.
    auto loaded = std::make_shared<std::optional<std::shared_ptr<engine::BundleAsset>>>();
    bundle->LoadAsync(
        assetName, [loaded](std::shared_ptr<engine::BundleAsset> asset) { *loaded = asset; },
        first);
    // The outer optional says whether an answer came, the pointer inside whether the asset was
    // found. A null asset therefore ends the wait too, and an answer already given skips it.
    if (!loaded->has_value()) {
        engine::WaitUntil answered([loaded] { return loaded->has_value(); });
        co_await answered;
    }
    *out = **loaded;
    if (!*out && cachedBundles.contains(bundleInfo.name)) {
        engine::BundleStore::Drop(bundleInfo.name, bundleInfo.version);
    }
}

bool AssetBundleManager::IsBundleLoading(const std::string& name) const {
    auto loading = loadingAssetBundles.find(name);
    // A request with an error counts as not loading even while its entry is still in the map, so
    // loads waiting on it can go on.
    return loading != loadingAssetBundles.end() && loading->second->error().empty();
}

void AssetBundleManager::AddAssetBundleToCache(const std::string& name,
                                               std::shared_ptr<engine::Bundle> bundle) {
    // Replaces an existing entry and sets its count back to 1, so it belongs after a lookup that
    // found nothing.
    assetBundleCache[name] = AssetBundleCache{std::move(bundle), 1};
}

std::shared_ptr<engine::Bundle> AssetBundleManager::GetAssetBundleFromCache(
    const std::string& name) {
    auto found = assetBundleCache.find(name);
    if (found == assetBundleCache.end()) {
        return nullptr;
    }
    ++found->second.referencedCount;
    return found->second.assetBundle;
}

void AssetBundleManager::TryUnloadAssetBundle(const std::string& name) {
    if (auto found = assetBundleCache.find(name); found != assetBundleCache.end()) {
        // Only the count drops; the entry and its open bundle stay, so the next load of this name
        // needs no new opening. A name without an entry is ignored, which lets callers give back a
        // reference after a failed load as well.
        --found->second.referencedCount;
    }
}

// Looks without counting a reference, unlike GetAssetBundleFromCache. The pointer leads into the
// map, so it is for reading at once and not for keeping.
const AssetBundleCache* AssetBundleManager::FindAssetBundleCache(const std::string& name) const {
    auto found = assetBundleCache.find(name);
    return found == assetBundleCache.end() ? nullptr : &found->second;
}

// Finds only scene bundles that a preload has opened, and counts no reference.
std::shared_ptr<engine::Bundle> AssetBundleManager::GetSceneBundle(const std::string& name) const {
    auto found = sceneBundles.find(name);
    return found == sceneBundles.end() ? nullptr : found->second;
}

void AssetBundleManager::AddSpriteReferences(const std::shared_ptr<engine::Sprite>& sprite) {
    spritesCache_.AddSpriteReferences(sprite);
}

void AssetBundleManager::AddSpriteReferences(const std::shared_ptr<SpriteArray>& sprites) {
    arraySpritesCache_.AddSpriteReferences(sprites);
}

void AssetBundleManager::TryUnloadSprite(const std::shared_ptr<engine::Sprite>& sprite) {
    spritesCache_.TryUnloadSprite(sprite);
}

void AssetBundleManager::TryUnloadSprite(const std::shared_ptr<SpriteArray>& sprites) {
    arraySpritesCache_.TryUnloadSprite(sprites);
}

void AssetBundleManager::DefaultProgressAction(float progress) {
    // The second value is the place of the book key, left empty because a plain list belongs to no
    // single book.
    Messenger<float, std::optional<std::string>>::Broadcast(
        ASSET_BUNDLE_EVENT::ASSET_BUNDLE_LOAD_PROGRESS, progress, std::nullopt);
}

void AssetBundleManager::DefaultEndAction() {
    Messenger<>::Broadcast(ASSET_BUNDLE_EVENT::ASSET_BUNDLES_LOADED);
}

}  // namespace game
