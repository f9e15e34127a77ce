/*
 * Keeps the first manager to awake as the shared Instance; a later copy returns without clearing
 * its cache, and destroying it leaves Instance alone.
 */
#include "game/content/AudioManager.h"

namespace game {

void AudioManager::Awake() {
    if (Instance) {
        return;
    }
    Instance = this;
    ClearCache();
}

void AudioManager::OnDestroy() {
    if (Instance == this) {
        Instance = nullptr;
    }
}

}  // namespace game
