/*
 * The first instance to awake becomes the shared one with a cleared cache, and only its
 * destruction resets the pointer.
 */
#include "game/content/PrefabsManager.h"

namespace game {

void PrefabsManager::Awake() {
    if (Instance) {
        return;
    }
    Instance = this;
    ClearCache();
}

void PrefabsManager::OnDestroy() {
    if (Instance == this) {
        Instance = nullptr;
    }
}

}  // namespace game
