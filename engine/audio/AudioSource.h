#pragma once
// Plays clips on a scene object: one main clip on the source's own mixer channel, and one-shots
// on further channels that mix with it. Mute and volume apply to everything the source plays.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace engine {

class AudioSource : public Component {
public:
    ~AudioSource() override;

    const std::shared_ptr<AudioClip>& clip() const { return clip_; }
    // Another clip stops the main clip; the one-shots go on.
    void SetClip(std::shared_ptr<AudioClip> clip);
    // Switched off while looping, the clip ends with the pass that plays now.
    bool loop() const { return loop_; }
    void SetLoop(bool loop);
    // Silences what plays now and later; what plays keeps playing, inaudibly.
    bool mute() const { return mute_; }
    void SetMute(bool mute);
    // 0 to 1.
    float volume() const { return volume_; }
    void SetVolume(float volume);

    // Starts the main clip from its beginning. A disabled source plays nothing.
    void Play();
    // Plays the clip once alongside whatever plays on the source, never cutting it.
    void PlayOneShot(const std::shared_ptr<AudioClip>& clip);
    // Stops the main clip and the one-shots.
    void Stop();
    bool isPlaying() const;
    // The clips that play on the source now, the main one and the one-shots.
    int playingCount() const;

protected:
    void Update() override;
    void OnDisable() override;

private:
    // One clip playing on one channel. While the device is closed, or the clip could not be
    // decoded, it plays logically: for its length of unscaled game time.
    struct Voice {
        int channel = -1;
        std::shared_ptr<AudioClip> clip;
        bool active = false;
        bool audible = false;
        bool loop = false;
        double startedAt = 0;
        double endsAt = 0;
        uint64_t startedTicks = 0;
    };

    void StartVoice(Voice& voice, const std::shared_ptr<AudioClip>& clip, bool loop);
    void HaltVoice(Voice& voice);
    void ApplyLoop(Voice& voice, bool loop);
    bool IsPlaying(const Voice& voice) const;
    bool CanPlay() const;
    int MixerVolume() const;
    void ApplyVolume();

    std::shared_ptr<AudioClip> clip_;
    bool loop_ = false;
    bool mute_ = false;
    float volume_ = 1;
    Voice main_;
    std::vector<Voice> oneShots_;
};

}  // namespace engine
