#include "game/content/SpritesManager.h"

#include <cstdint>
#include <optional>
#include <span>

#include "engine/assets/ImageDecoder.h"
#include "engine/core/Log.h"
#include "engine/net/WebRequest.h"
#include "game/core/QueueCoroutineManager.h"

void SpritesManager::Awake() {
    if (Instance) {
        return;
    }
    Instance = this;
    ClearCache();
}

void SpritesManager::OnDestroy() {
    if (Instance == this) {
        Instance = nullptr;
    }
}

bool SpritesManager::GetFromFallback(
    const std::string& assetUrl, const ContainerRef<AssetContainer<engine::Sprite>>& container) {
    return GetFromWWW(assetUrl, container);
}

bool SpritesManager::GetFromWWW(const std::string& url,
                                ContainerRef<AssetContainer<engine::Sprite>> container) {
    if (!url.starts_with("http")) {
        return false;
    }
    if (const std::shared_ptr<engine::Sprite>* stored = getCurrentChache(WWW_CACHE).Find(url)) {
        if (AssetContainer<engine::Sprite>* target = container.get()) {
            target->SetAsset(*stored, url);
        }
        return true;
    }
    if (!QueueCoroutineManager::Instance) {
        engine::Log::Error("Can`t download " + url + ": QueueCoroutineManager.Instance == null");
        return false;
    }
    QueueCoroutineManager::Instance->Run(DownloadSprite(this, url, std::move(container)));
    return true;
}

engine::Routine SpritesManager::DownloadSprite(
    engine::Ref<SpritesManager> self, std::string url,
    ContainerRef<AssetContainer<engine::Sprite>> container) {
    std::shared_ptr<engine::WebRequest> request = engine::WebRequest::Get(url);
    co_await request->Wait();
    if (!request->error().empty()) {
        engine::Log::Error("Get Sprite for WWW error: " + request->error());
        co_return;
    }
    const std::string& body = request->text();
    std::string error;
    std::optional<engine::DecodedImage> image = engine::ImageDecoder::Decode(
        std::span(reinterpret_cast<const uint8_t*>(body.data()), body.size()), url, error);
    std::shared_ptr<engine::Texture> texture =
        image ? engine::Texture::FromImage(*image, url) : nullptr;
    std::shared_ptr<engine::Sprite> sprite = texture ? engine::Sprite::Create(texture) : nullptr;
    if (!sprite) {
        engine::Log::Error("Sprite from WWW is null!!!");
        co_return;
    }
    if (self) {
        self->getCurrentChache(WWW_CACHE).Add(url, sprite);
    }
    if (AssetContainer<engine::Sprite>* target = container.get()) {
        target->SetAsset(sprite, url);
    } else {
        engine::Log::Error("Sprite Component is null!!!");
    }
}
