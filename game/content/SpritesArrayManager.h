#pragma once
// Hands out sprite arrays (an image's frames) from content bundles.

#include "engine/render/Sprite.h"
#include "game/content/AbstractAssetArrayManager.h"

namespace game {

class SpritesArrayManager : public AbstractAssetArrayManager<engine::Sprite> {
public:
    static inline SpritesArrayManager* Instance = nullptr;

protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace game
