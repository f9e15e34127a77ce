/*
 * Requests a frame texture for each configured book, stores what arrives in frames, and fills icon
 * views from that map. Requests start in Awake and again on the bundle messages, each held back
 * until ConfigStorage is ready; answers come back through SetAsset. A view whose frame is missing
 * gets its own routine that polls the map, and waiter counts those routines so the last one can
 * call onAllWaitingFramesSet.
 */
#include "game/content/FrameCache.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RoutineWait.h"
#include "engine/render/Sprite.h"
#include "game/content/ConfigStorage.h"
#include "game/content/ContainerRef.h"
#include "game/content/TextureManager.h"
#include "game/core/Messenger.h"
#include "game/events/AssetBundleEvent.h"
#include "game/events/FrameEvents.h"

namespace game {

namespace {

using NoArgHandler = Messenger<>::Handler;
using KeyHandler = Messenger<std::string>::Handler;

std::vector<std::string> BookNames() {
    return ConfigStorage::Instance ? ConfigStorage::Instance->GetBookNames()
                                   : ConfigStorage::DefaultBookNames();
}

std::shared_ptr<engine::Sprite> WholeSprite(const std::shared_ptr<engine::Texture>& texture) {
    return engine::Sprite::Create(texture, {0, 0, texture->width(), texture->height()},
                                  {0.5f, 0.5f}, texture->name());
}

}  // namespace

void FrameCache::Awake() {
    // A second instance stops here: it subscribes to nothing and requests nothing, and its
    // OnDestroy leaves the shared pointer alone.
    if (Instance) {
        return;
    }
    Instance = this;
    engine::GameObject* owner = gameObject();
    engine::GameObject::DontDestroyOnLoad(owner);
    frames.clear();
    static_cast<void>(StartRoutine(RequestAllFrames(this)));
    Messenger<std::string>::AddListener(ASSET_BUNDLE_EVENT::ASSET_BUNDLE_SINGLE_LOADED,
                                        KeyHandler::Bind(this, &FrameCache::OnBundleLoaded), owner);
    Messenger<>::AddListener(ASSET_BUNDLE_EVENT::ASSET_BUNDLES_LOADED,
                             NoArgHandler::Bind(this, &FrameCache::OnAllBundlesLoaded), owner);
}

void FrameCache::OnDestroy() {
    if (Instance == this) {
        Instance = nullptr;
    }
}

engine::Routine FrameCache::WaitForConfiguration() {
    while (!ConfigStorage::Instance || !ConfigStorage::Instance->IsBookInfoCacheReady()) {
        co_await engine::EndOfFrame{};
    }
}

engine::Routine FrameCache::RequestAllFrames(FrameCache* self) {
    co_await WaitForConfiguration();
    for (const std::string& key : BookNames()) {
        co_await RequestFrame(self, key);
    }
}

// The key is taken by value because the routine can suspend here, and a string referenced from a
// message may be gone when it resumes.
engine::Routine FrameCache::RequestFrame(FrameCache* self, std::string bookKey) {
    co_await WaitForConfiguration();
    if (!TextureManager::Instance) {
        engine::Log::Warning("No TextureManager for the frame of book " + bookKey);
        co_return;
    }
    // For the key cats the address ends in #cats_frame. The container reference follows this
    // component by its id and does not keep it alive.
    TextureManager::Instance->GetAssetFromStreamingAssets(
        ConfigStorage::GetIconsBundleURL() + "#" + bookKey + frameSuffix,
        ContainerRef<AssetContainer<engine::Texture>>::Of(self));
}

void FrameCache::OnBundleLoaded(const std::string& bookKey) {
    static_cast<void>(StartRoutine(RequestFrame(this, bookKey)));
}

void FrameCache::OnAllBundlesLoaded() {
    const std::vector<std::string> keys =
        ConfigStorage::Instance ? ConfigStorage::Instance->GetOpenBookNames() : BookNames();
    for (const std::string& key : keys) {
        static_cast<void>(StartRoutine(RequestFrame(this, key)));
    }
}

void FrameCache::SetAsset(std::shared_ptr<engine::Texture> texture, const std::string& url) {
    if (!texture) {
        engine::Log::Warning("No frame texture at " + url);
        return;
    }
    for (const std::string& key : BookNames()) {
        // Matching is by substring: a texture named cats_frame is stored under cats, and also
        // under cat if both are book keys.
        if (texture->name().find(key) == std::string::npos) {
            continue;
        }
        // Stored before the broadcast, so a listener that calls GetFrameTexture from the message
        // is served at once.
        frames[key] = texture;
        Messenger<std::string>::Broadcast(FRAME_EVENTS::FRAME_LOADED, key);
    }
}

void FrameCache::GetFrameTexture(const std::string& bookKey,
                                 const std::shared_ptr<IconPageView>& view) {
    if (!view) {
        return;
    }
    if (const auto found = frames.find(bookKey); found != frames.end()) {
        view->frame = WholeSprite(found->second);
        return;
    }
    // Counted before the routine starts, because WaitForFrame takes the count back when it
    // finishes.
    ++waiter;
    static_cast<void>(StartRoutine(WaitForFrame(this, bookKey, view)));
}

engine::Routine FrameCache::WaitForFrame(FrameCache* self, std::string bookKey,
                                         std::weak_ptr<IconPageView> view) {
    while (!self->frames.contains(bookKey)) {
        co_await engine::EndOfFrame{};
    }
    // A view dropped meanwhile by a rebuild of its book still counts as served.
    if (std::shared_ptr<IconPageView> waiting = view.lock()) {
        waiting->frame = WholeSprite(self->frames[bookKey]);
    }
    --self->waiter;
    // With two views waiting, the first one served leaves waiter at 1 and stays silent; the second
    // reaches 0 and calls the handler. The handler is kept, so it runs again when a later group of
    // waits drains.
    if (self->waiter == 0 && self->onAllWaitingFramesSet) {
        self->onAllWaitingFramesSet();
    }
}

}  // namespace game
