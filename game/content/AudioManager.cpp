/*
 * Keeps the first live AudioManager as Instance and starts it with empty caches.
 */
#include "game/content/AudioManager.h"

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
