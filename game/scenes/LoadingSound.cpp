/*
 * Plays a sound effect when an animation event names one of the two known functions, and returns
 * false for other names. An event that matches counts as handled even when its clip or the
 * AudioScript is absent and nothing sounds.
 */
#include "game/scenes/LoadingSound.h"

#include "game/audio/AudioScript.h"

namespace game {

namespace {

void PlayEffect(const std::shared_ptr<engine::AudioClip>& clip) {
    if (clip && AudioScript::Instance) {
        AudioScript::Instance->PlaySound(clip);
    }
}

}  // namespace

void LoadingSound::PlayLoadingBgMusic() const {
    PlayEffect(loadingBgMusic);
}

void LoadingSound::PlayCatBlink() const {
    PlayEffect(loadingCatBlinkSound);
}

bool LoadingSound::OnAnimationEvent(const engine::AnimationEvent& event) {
    if (event.functionName == kPlayLoadingBgMusic) {
        PlayLoadingBgMusic();
        return true;
    }
    if (event.functionName == kPlayCatBlink) {
        PlayCatBlink();
        return true;
    }
    return false;
}

}  // namespace game
