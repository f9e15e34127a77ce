#pragma once
// Base of the asset managers that also take http addresses: the image is downloaded, turned
// into the kind's asset and kept in a pseudo-bundle cache of its own.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>

#include "engine/assets/ImageDecoder.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/net/WebRequest.h"
#include "engine/render/Texture.h"
#include "game/content/AbstractAssetManager.h"
#include "game/core/QueueCoroutineManager.h"

namespace game {

template <class T>
class WebAssetManager : public AbstractAssetManager<T> {
public:
    // The pseudo-bundle under which downloaded images are cached.
    static constexpr char WWW_CACHE[] = "http";

    // False for an address that is not http.
    bool GetFromWWW(const std::string& url, ContainerRef<AssetContainer<T>> container) {
        if (!url.starts_with("http")) {
            return false;
        }
        if (const std::shared_ptr<T>* stored = this->getCurrentChache(WWW_CACHE).Find(url)) {
            if (AssetContainer<T>* target = container.get()) {
                target->SetAsset(*stored, url);
            }
            return true;
        }
        if (!QueueCoroutineManager::Instance) {
            engine::Log::Error("Can`t download " + url +
                               ": QueueCoroutineManager.Instance == null");
            return false;
        }
        QueueCoroutineManager::Instance->Run(Download(this, kind_, url, std::move(container)));
        return true;
    }

protected:
    // How a downloaded texture becomes the kind's asset, and the log texts of the failures.
    struct WebKind {
        std::shared_ptr<T> (*make)(std::shared_ptr<engine::Texture> texture);
        const char* requestError;
        const char* nullAsset;
        const char* nullContainer;
    };

    explicit WebAssetManager(WebKind kind) : kind_(kind) {}

    bool GetFromFallback(const std::string& assetUrl,
                         const ContainerRef<AssetContainer<T>>& container) override {
        return GetFromWWW(assetUrl, container);
    }

private:
    // Runs on the routine manager's host, which outlives this manager.
    static engine::Routine Download(engine::Ref<WebAssetManager> self, WebKind kind,
                                    std::string url, ContainerRef<AssetContainer<T>> container) {
        std::shared_ptr<engine::WebRequest> request = engine::WebRequest::Get(url);
        co_await request->Wait();
        if (!request->error().empty()) {
            engine::Log::Error(kind.requestError + request->error());
            co_return;
        }
        const std::string& body = request->text();
        std::string error;
        std::optional<engine::DecodedImage> image = engine::ImageDecoder::Decode(
            std::span(reinterpret_cast<const uint8_t*>(body.data()), body.size()), url, error);
        std::shared_ptr<engine::Texture> texture =
            image ? engine::Texture::FromImage(*image, url) : nullptr;
        std::shared_ptr<T> asset = texture ? kind.make(std::move(texture)) : nullptr;
        if (!asset) {
            engine::Log::Error(kind.nullAsset);
            co_return;
        }
        if (self) {
            self->getCurrentChache(WWW_CACHE).Add(url, asset);
        }
        if (AssetContainer<T>* target = container.get()) {
            target->SetAsset(asset, url);
        } else {
            engine::Log::Error(kind.nullContainer);
        }
    }

    WebKind kind_;
};

}  // namespace game
