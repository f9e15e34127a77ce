/*
 * Keeps one registered instance: the first to awake clears its cache, and only it unregisters.
 */
#include "game/content/SpritesArrayManager.h"

namespace game {

void SpritesArrayManager::Awake() {
    if (Instance) {
        return;
    }
    Instance = this;
    ClearCache();
}

void SpritesArrayManager::OnDestroy() {
    if (Instance == this) {
        Instance = nullptr;
    }
}

}  // namespace game
