/*
 * Routes sound through three sources, so that music, effects and voice can be started and stopped
 * apart from each other. Awake claims Instance and fills in missing sources, then Start applies
 * the saved sound setting. The play and stop methods look their source up on each call and do
 * nothing when it is gone.
 */
#include "game/audio/AudioScript.h"

#include "engine/core/GameObject.h"
#include "game/storage/PrefsStorage.h"

namespace game {

void AudioScript::Awake() {
    if (Instance) {
        // A second player leaves here before it creates sources or marks its tree to be kept.
        return;
    }
    Instance = this;
    if (!bgSource_) {
        bgSource_ = CreateSource("bgSource");
    }
    if (!effectSource_) {
        effectSource_ = CreateSource("effectSource");
    }
    if (!voiceSource_) {
        voiceSource_ = CreateSource("voiceSource");
    }
    engine::GameObject* root = gameObject();
    // The topmost ancestor is the object kept across scene loads, so everything else under that
    // root stays alive with the player.
    while (root->parent()) {
        root = root->parent();
    }
    engine::GameObject::DontDestroyOnLoad(root);
}

void AudioScript::Start() {
    if (Instance != this) {
        return;
    }
    // The saved setting can only switch sound off here; with no storage or with sound on, the
    // sources keep their state.
    if (PrefsStorage::Instance && !PrefsStorage::Instance->isSoundOn()) {
        Mute(true);
    }
}

void AudioScript::OnDestroy() {
    // A later, inert instance may be destroyed while the first still serves, so only the owner
    // clears the pointer.
    if (Instance == this) {
        Instance = nullptr;
    }
}

engine::AudioSource* AudioScript::CreateSource(const char* name) {
    return engine::GameObject::Create(name, gameObject())->AddComponent<engine::AudioSource>();
}

void AudioScript::PlayBgLoop(const std::shared_ptr<engine::AudioClip>& sound) {
    if (engine::AudioSource* source = bgSource_.Get()) {
        source->SetClip(sound);
        // Set on every start, because SetBgSourceLoopPlaying(false) may have switched looping off
        // for the earlier clip.
        source->SetLoop(true);
        source->Play();
    }
}

bool AudioScript::IsPlayingBgMusic() const {
    engine::AudioSource* source = bgSource_.Get();
    return source && source->isPlaying();
}

void AudioScript::SetBgSourceLoopPlaying(bool value) {
    if (engine::AudioSource* source = bgSource_.Get()) {
        source->SetLoop(value);
    }
}

void AudioScript::PlaySound(const std::shared_ptr<engine::AudioClip>& sound) {
    engine::AudioSource* source = effectSource_.Get();
    if (sound && source) {
        source->PlayOneShot(sound);
    }
}

void AudioScript::PlayAnimationSound(const std::shared_ptr<engine::AudioClip>& sound) {
    if (engine::AudioSource* source = effectSource_.Get()) {
        source->SetClip(sound);
        source->Play();
    }
}

void AudioScript::PlayVoice(const std::shared_ptr<engine::AudioClip>& audio) {
    if (engine::AudioSource* source = voiceSource_.Get()) {
        source->SetClip(audio);
        source->Play();
    }
}

void AudioScript::StopVoiceMusicIfPlays() {
    engine::AudioSource* source = voiceSource_.Get();
    if (source && source->isPlaying()) {
        source->Stop();
    }
}

void AudioScript::Stop() {
    if (engine::AudioSource* source = bgSource_.Get()) {
        source->Stop();
    }
    if (engine::AudioSource* source = effectSource_.Get()) {
        source->Stop();
    }
}

void AudioScript::Mute(bool mute) {
    if (engine::AudioSource* source = bgSource_.Get()) {
        source->SetMute(mute);
    }
    if (engine::AudioSource* source = effectSource_.Get()) {
        source->SetMute(mute);
    }
}

// Reads the state back from the sources instead of a flag of its own. Both must exist and be
// muted, so a missing source counts as not muted.
bool AudioScript::IsMute() const {
    engine::AudioSource* bg = bgSource_.Get();
    engine::AudioSource* effect = effectSource_.Get();
    return bg && effect && bg->mute() && effect->mute();
}

}  // namespace game
