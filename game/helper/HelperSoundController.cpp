/*
 * Picks the helper's clips and sends them through one shared gate, which drops a sound when the
 * clip or the audio player is absent.
 */
#include "game/helper/HelperSoundController.h"

#include "engine/core/Random.h"
#include "game/audio/AudioScript.h"
#include "game/helper/VoiceOverStorage.h"

namespace game {

void HelperSoundController::PlayVanishSound() {
    Play(vanishSound);
}

void HelperSoundController::PlayEmergenceSound() {
    Play(emerganceSound);
}

void HelperSoundController::PlayJoySound() {
    if (!VoiceOverStorage::Instance) {
        return;
    }
    const auto& voices = VoiceOverStorage::Instance->GetHelperLocalizedJoyVoice();
    if (voices.empty()) {
        return;
    }
    // Relies on Range leaving out its upper bound: with 4 voices the index must be 0 to 3.
    Play(voices[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(voices.size())))]);
}

void HelperSoundController::Play(const std::shared_ptr<engine::AudioClip>& clip) {
    if (clip && AudioScript::Instance) {
        AudioScript::Instance->PlayAnimationSound(clip);
    }
}

}  // namespace game
