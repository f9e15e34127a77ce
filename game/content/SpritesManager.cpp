/*
 * Fits the shared download path to sprites by wrapping each downloaded texture in one. The first
 * manager to awake becomes Instance and empties its cache; another awaking meanwhile changes
 * nothing.
 */
#include "game/content/SpritesManager.h"

#include <memory>
#include <utility>

namespace game {

SpritesManager::SpritesManager()
    : WebAssetManager({[](std::shared_ptr<engine::Texture> texture) {
                           return engine::Sprite::Create(std::move(texture));
                       },
                       "Get Sprite for WWW error: ", "Sprite from WWW is null!!!",
                       "Sprite Component is null!!!"}) {}

void SpritesManager::Awake() {
    if (Instance) {
        return;
    }
    Instance = this;
    ClearCache();
}

void SpritesManager::OnDestroy() {
    // A duplicate that never registered must not unset the registered manager.
    if (Instance == this) {
        Instance = nullptr;
    }
}

}  // namespace game
