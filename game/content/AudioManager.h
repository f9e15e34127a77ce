#pragma once
// Hands out sound clips from content bundles.

#include "engine/audio/AudioClip.h"
#include "game/content/AbstractAssetManager.h"

namespace game {

class AudioManager : public AbstractAssetManager<engine::AudioClip> {
public:
    static inline AudioManager* Instance = nullptr;

protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace game
