#pragma once
// The helper's sounds: the vanish and emergence effects of a move, and a joy voice in the
// current voice language when it laughs. All of them go to the effects channel.

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace game {

class HelperSoundController : public engine::Component {
public:
    std::shared_ptr<engine::AudioClip> vanishSound;
    std::shared_ptr<engine::AudioClip> emerganceSound;

    void PlayVanishSound();
    void PlayEmergenceSound();
    // One of the current language's joy voices, drawn at random; silent without any.
    void PlayJoySound();

private:
    static void Play(const std::shared_ptr<engine::AudioClip>& clip);
};

}  // namespace game
