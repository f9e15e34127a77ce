#pragma once
// Hands out textures from content bundles or, for http addresses, downloaded images; also
// from the application package's bundles whatever the loader is set to.

#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/render/Texture.h"
#include "game/content/AbstractAssetManager.h"

class TextureManager : public AbstractAssetManager<engine::Texture> {
public:
    static inline TextureManager* Instance = nullptr;
    // The pseudo-bundle under which downloaded images are cached.
    static constexpr char WWW_CACHE[] = "http";

    using AbstractAssetManager::GetAsset;
    bool GetAssetFromStreamingAssets(const std::string& assetUrl,
                                     ContainerRef<AssetContainer<engine::Texture>> container);
    // False for an address that is not http.
    bool GetFromWWW(const std::string& url,
                    ContainerRef<AssetContainer<engine::Texture>> container);

protected:
    void Awake() override;
    void OnDestroy() override;
    bool GetFromFallback(const std::string& assetUrl,
                         const ContainerRef<AssetContainer<engine::Texture>>& container) override;

private:
    // Runs on the routine manager's host, which outlives this manager.
    static engine::Routine DownloadTexture(engine::Ref<TextureManager> self, std::string url,
                                           ContainerRef<AssetContainer<engine::Texture>> container);
};
