/*
 * Makes the first awakened manager the shared Instance and resets it when that manager is
 * destroyed.
 */
#include "game/content/SpritesArrayManager.h"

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
