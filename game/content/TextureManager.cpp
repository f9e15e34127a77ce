/*
 * Fits the shared download path to textures, where the downloaded texture already is the asset and
 * passes through unchanged. One manager at a time is registered as Instance.
 */
#include "game/content/TextureManager.h"

#include <memory>

namespace game {

TextureManager::TextureManager()
    : WebAssetManager({[](std::shared_ptr<engine::Texture> texture) { return texture; },
                       "Get texture for WWW error: ", "Texture from WWW is null!!!",
                       "Texture Component is null!!!"}) {}

void TextureManager::Awake() {
    if (Instance) {
        return;
    }
    Instance = this;
    ClearCache();
}

void TextureManager::OnDestroy() {
    // Destroying an unregistered duplicate leaves the registered manager in place.
    if (Instance == this) {
        Instance = nullptr;
    }
}

bool TextureManager::GetAssetFromStreamingAssets(
    const std::string& assetUrl, ContainerRef<AssetContainer<engine::Texture>> container) {
    return FindOrQueue(assetUrl, container, true);
}

}  // namespace game
