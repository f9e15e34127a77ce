#pragma once
// The game's sound player for the whole run: background music, effects and voice, each on its
// own source. The first instance serves everyone through Instance; a later one stays inert.

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

class AudioScript : public engine::Component {
public:
    static inline AudioScript* Instance = nullptr;

    // The standard button click.
    std::shared_ptr<engine::AudioClip> ButtonClick;

    // A builder may wire its own sources before the object becomes active; the first instance
    // gives each one left unset a child object of its own ("bgSource", "effectSource",
    // "voiceSource") when it wakes.
    engine::AudioSource* bgSource() const { return bgSource_.Get(); }
    engine::AudioSource* effectSource() const { return effectSource_.Get(); }
    engine::AudioSource* voiceSource() const { return voiceSource_.Get(); }
    void SetBgSource(engine::AudioSource* source) { bgSource_ = source; }
    void SetEffectSource(engine::AudioSource* source) { effectSource_ = source; }
    void SetVoiceSource(engine::AudioSource* source) { voiceSource_ = source; }

    void PlayBgLoop(const std::shared_ptr<engine::AudioClip>& sound);
    bool IsPlayingBgMusic() const;
    void SetBgSourceLoopPlaying(bool value);
    // Mixes with what plays on the effects channel.
    void PlaySound(const std::shared_ptr<engine::AudioClip>& sound);
    // Replaces the effects channel's clip.
    void PlayAnimationSound(const std::shared_ptr<engine::AudioClip>& sound);
    void PlayVoice(const std::shared_ptr<engine::AudioClip>& audio);
    void StopVoiceMusicIfPlays();
    // Stops background and effects; the voice goes on.
    void Stop();
    // Background and effects together; the voice is never muted.
    void Mute(bool mute);
    bool IsMute() const;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::AudioSource* CreateSource(const char* name);

    engine::Ref<engine::AudioSource> bgSource_;
    engine::Ref<engine::AudioSource> effectSource_;
    engine::Ref<engine::AudioSource> voiceSource_;
};

}  // namespace game
