#include "game/content/TextureManager.h"

#include <cstdint>
#include <optional>
#include <span>

#include "engine/assets/ImageDecoder.h"
#include "engine/core/Log.h"
#include "engine/net/WebRequest.h"
#include "game/core/QueueCoroutineManager.h"

void TextureManager::Awake() {
    if (Instance) {
        return;
    }
    Instance = this;
    ClearCache();
}

void TextureManager::OnDestroy() {
    if (Instance == this) {
        Instance = nullptr;
    }
}

bool TextureManager::GetAssetFromStreamingAssets(
    const std::string& assetUrl, ContainerRef<AssetContainer<engine::Texture>> container) {
    return FindOrQueue(assetUrl, container, true);
}

bool TextureManager::GetFromFallback(
    const std::string& assetUrl, const ContainerRef<AssetContainer<engine::Texture>>& container) {
    return GetFromWWW(assetUrl, container);
}

bool TextureManager::GetFromWWW(const std::string& url,
                                ContainerRef<AssetContainer<engine::Texture>> container) {
    if (!url.starts_with("http")) {
        return false;
    }
    if (const std::shared_ptr<engine::Texture>* stored = getCurrentChache(WWW_CACHE).Find(url)) {
        if (AssetContainer<engine::Texture>* target = container.get()) {
            target->SetAsset(*stored, url);
        }
        return true;
    }
    if (!QueueCoroutineManager::Instance) {
        engine::Log::Error("Can`t download " + url + ": QueueCoroutineManager.Instance == null");
        return false;
    }
    QueueCoroutineManager::Instance->Run(DownloadTexture(this, url, std::move(container)));
    return true;
}

engine::Routine TextureManager::DownloadTexture(
    engine::Ref<TextureManager> self, std::string url,
    ContainerRef<AssetContainer<engine::Texture>> container) {
    std::shared_ptr<engine::WebRequest> request = engine::WebRequest::Get(url);
    co_await request->Wait();
    if (!request->error().empty()) {
        engine::Log::Error("Get texture for WWW error: " + request->error());
        co_return;
    }
    const std::string& body = request->text();
    std::string error;
    std::optional<engine::DecodedImage> image = engine::ImageDecoder::Decode(
        std::span(reinterpret_cast<const uint8_t*>(body.data()), body.size()), url, error);
    std::shared_ptr<engine::Texture> texture =
        image ? engine::Texture::FromImage(*image, url) : nullptr;
    if (!texture) {
        engine::Log::Error("Texture from WWW is null!!!");
        co_return;
    }
    if (self) {
        self->getCurrentChache(WWW_CACHE).Add(url, texture);
    }
    if (AssetContainer<engine::Texture>* target = container.get()) {
        target->SetAsset(texture, url);
    } else {
        engine::Log::Error("Texture Component is null!!!");
    }
}
