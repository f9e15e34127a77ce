#pragma once
// Hands out sprites from content bundles or, for http addresses, sprites of downloaded images.

#include "engine/render/Sprite.h"
#include "game/content/WebAssetManager.h"

namespace game {

class SpritesManager : public WebAssetManager<engine::Sprite> {
public:
    static inline SpritesManager* Instance = nullptr;

    SpritesManager();

    using AbstractAssetManager::GetAsset;

protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace game
