#pragma once
// Hands out textures from content bundles or, for http addresses, downloaded images; also
// from the application package's bundles whatever the loader is set to.

#include <string>

#include "engine/render/Texture.h"
#include "game/content/WebAssetManager.h"

namespace game {

class TextureManager : public WebAssetManager<engine::Texture> {
public:
    static inline TextureManager* Instance = nullptr;

    TextureManager();

    using AbstractAssetManager::GetAsset;
    bool GetAssetFromStreamingAssets(const std::string& assetUrl,
                                     ContainerRef<AssetContainer<engine::Texture>> container);

protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace game
