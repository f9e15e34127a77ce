#pragma once
// Hands out object templates from content bundles.

#include "engine/core/Template.h"
#include "game/content/AbstractAssetManager.h"

namespace game {

class PrefabsManager : public AbstractAssetManager<engine::Template> {
public:
    static inline PrefabsManager* Instance = nullptr;

protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace game
