/*
 * Plays one main clip and any number of overlapping one-shots, each as a voice with its own mixer
 * channel. StartVoice records when a voice starts and ends by game time before it tries the mixer,
 * so a voice that makes no sound still counts as playing for its length. IsPlaying asks the mixer
 * for audible voices and the clock for the rest. Update has to keep running for a clip switched to
 * looping in mid-play to start again.
 */
#include "engine/audio/AudioSource.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "engine/audio/AudioChannels.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

constexpr double kForever = std::numeric_limits<double>::infinity();

}  // namespace

AudioSource::~AudioSource() {
    // A voice that never sounded has a negative channel, which Release ignores.
    AudioChannels::Release(main_.channel);
    for (Voice& voice : oneShots_) {
        AudioChannels::Release(voice.channel);
    }
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
    // Setting the same clip again does not interrupt it; another clip stops the main voice but
    // leaves the one-shots playing.
    if (clip != clip_) {
        HaltVoice(main_);
    }
    clip_ = std::move(clip);
}

void AudioSource::SetLoop(bool loop) {
    loop_ = loop;
    if (main_.active) {
        ApplyLoop(main_, loop);
    }
}

void AudioSource::SetMute(bool mute) {
    mute_ = mute;
    ApplyVolume();
}

void AudioSource::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    ApplyVolume();
}

void AudioSource::Play() {
    if (!clip_ || !CanPlay()) {
        return;
    }
    StartVoice(main_, clip_, loop_);
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& clip) {
    if (!clip || !CanPlay()) {
        return;
    }
    // Finished voices are reused together with their channels, so the list grows only to the
    // largest number of one-shots that overlapped.
    auto idle = std::find_if(oneShots_.begin(), oneShots_.end(),
                             [this](const Voice& voice) { return !IsPlaying(voice); });
    Voice& voice = idle != oneShots_.end() ? *idle : oneShots_.emplace_back();
    StartVoice(voice, clip, false);
}

void AudioSource::Stop() {
    HaltVoice(main_);
    for (Voice& voice : oneShots_) {
        HaltVoice(voice);
    }
}

bool AudioSource::isPlaying() const {
    return playingCount() > 0;
}

int AudioSource::playingCount() const {
    int count = IsPlaying(main_) ? 1 : 0;
    for (const Voice& voice : oneShots_) {
        count += IsPlaying(voice) ? 1 : 0;
    }
    return count;
}

void AudioSource::Update() {
    // A clip that played once and was switched to looping meanwhile goes round again; the
    // mixer cannot change the loops of a playing channel.
    if (main_.active && main_.loop && main_.audible && AudioDevice::isOpen() &&
        Mix_Playing(main_.channel) == 0) {
        // Restarting also renews the start times that ApplyLoop counts passes from.
        StartVoice(main_, main_.clip, true);
    }
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::StartVoice(Voice& voice, const std::shared_ptr<AudioClip>& clip, bool loop) {
    voice.clip = clip;
    voice.active = true;
    // Stays false on the early returns below, which leaves the voice to be timed by endsAt alone.
    voice.audible = false;
    voice.loop = loop;
    voice.startedAt = Time::unscaledTime();
    voice.endsAt = loop ? kForever : voice.startedAt + clip->length();
    if (!AudioDevice::isOpen()) {
        return;
    }
    // The channel is acquired on the first start with an open device and kept by the voice
    // afterwards.
    if (voice.channel < 0) {
        voice.channel = AudioChannels::Acquire();
    }
    Mix_Chunk* samples = clip->samples();
    if (!samples) {
        return;
    }
    // Set before playing, because a reused channel may still carry the volume of its previous
    // owner.
    Mix_Volume(voice.channel, MixerVolume());
    // The mixer's -1 repeats without end and 0 plays once.
    voice.audible = Mix_PlayChannel(voice.channel, samples, loop ? -1 : 0) == voice.channel;
    voice.startedTicks = SDL_GetTicks64();
}

// The channel is not given back here, so the next start can use it again.
void AudioSource::HaltVoice(Voice& voice) {
    if (voice.audible && AudioDevice::isOpen()) {
        Mix_HaltChannel(voice.channel);
    }
    voice.active = false;
    voice.audible = false;
}

void AudioSource::ApplyLoop(Voice& voice, bool loop) {
    if (voice.loop == loop) {
        return;
    }
    voice.loop = loop;
    const bool mixing = voice.audible && AudioDevice::isOpen();
    if (loop) {
        voice.endsAt = kForever;
        if (mixing) {
            // Cancels an expiry left from switching the loop off, which would otherwise end the
            // sound after the current pass.
            Mix_ExpireChannel(voice.channel, 0);
        }
        return;
    }
    const double length = voice.clip->length();
    // Lets the pass under way finish: a 2 s clip that has looped for 5 s is in pass ceil(2.5) = 3
    // and ends 6 s after its start. At least one pass is counted, even right at the start.
    const double passes =
        length > 0 ? std::max(1.0, std::ceil((Time::unscaledTime() - voice.startedAt) / length))
                   : 1.0;
    voice.endsAt = voice.startedAt + passes * length;
    if (mixing && length > 0) {
        // At least 1 ms, as the remainder below divides by it.
        const uint64_t lengthMs = std::max<uint64_t>(1, static_cast<uint64_t>(length * 1000));
        const uint64_t playedMs = SDL_GetTicks64() - voice.startedTicks;
        // The mixer cannot drop the loop of a playing channel, so it is told to stop at the end of
        // the pass: with 2000 ms a pass and 5000 ms played, 2000 - 1000 = 1000 ms remain.
        Mix_ExpireChannel(voice.channel, static_cast<int>(lengthMs - playedMs % lengthMs));
    }
}

bool AudioSource::IsPlaying(const Voice& voice) const {
    if (!voice.active) {
        return false;
    }
    if (voice.audible && AudioDevice::isOpen()) {
        return Mix_Playing(voice.channel) != 0;
    }
    return Time::unscaledTime() < voice.endsAt;
}

bool AudioSource::CanPlay() const {
    if (isActiveAndEnabled()) {
        return true;
    }
    Log::Warning("Cannot play the disabled audio source " + name());
    return false;
}

int AudioSource::MixerVolume() const {
    // The mixer's scale ends at 128, so a volume of 0.5 becomes 64. Muting leaves volume_
    // untouched, and unmuting brings it back.
    return mute_ ? 0 : static_cast<int>(std::lround(volume_ * MIX_MAX_VOLUME));
}

void AudioSource::ApplyVolume() {
    if (!AudioDevice::isOpen()) {
        return;
    }
    const int volume = MixerVolume();
    // A negative channel must be skipped, because Mix_Volume would take -1 as every channel and
    // change other sources too.
    if (main_.channel >= 0) {
        Mix_Volume(main_.channel, volume);
    }
    for (const Voice& voice : oneShots_) {
        if (voice.channel >= 0) {
            Mix_Volume(voice.channel, volume);
        }
    }
}

}  // namespace engine
