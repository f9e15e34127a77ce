#pragma once
// The first-load animation's sounds: the loading music as it starts, and the cat's blink.

#include <memory>

#include "engine/anim/AnimationEvent.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace game {

class LoadingSound : public engine::Component, public engine::IAnimationEventReceiver {
public:
    static constexpr char kPlayLoadingBgMusic[] = "PlayLoadingBgMusic";
    static constexpr char kPlayCatBlink[] = "PlayCatBlink";

    // Set with the scene; either may be absent.
    std::shared_ptr<engine::AudioClip> loadingBgMusic;
    std::shared_ptr<engine::AudioClip> loadingCatBlinkSound;

    void PlayLoadingBgMusic() const;
    void PlayCatBlink() const;
    bool OnAnimationEvent(const engine::AnimationEvent& event) override;
};

}  // namespace game
