#pragma once
// Hands out sprites from content bundles or, for http addresses, sprites of downloaded images.

#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/render/Sprite.h"
#include "game/content/AbstractAssetManager.h"

class SpritesManager : public AbstractAssetManager<engine::Sprite> {
public:
    static inline SpritesManager* Instance = nullptr;
    static constexpr char WWW_CACHE[] = "http";

    using AbstractAssetManager::GetAsset;
    // False for an address that is not http.
    bool GetFromWWW(const std::string& url, ContainerRef<AssetContainer<engine::Sprite>> container);

protected:
    void Awake() override;
    void OnDestroy() override;
    bool GetFromFallback(const std::string& assetUrl,
                         const ContainerRef<AssetContainer<engine::Sprite>>& container) override;

private:
    // Runs on the routine manager's host, which outlives this manager.
    static engine::Routine DownloadSprite(engine::Ref<SpritesManager> self, std::string url,
                                          ContainerRef<AssetContainer<engine::Sprite>> container);
};
