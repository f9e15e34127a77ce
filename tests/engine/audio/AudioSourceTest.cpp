/*
 * Checks an audio source against two witnesses: its own count of playing sounds, and the SDL
 * mixer's channels read directly. The fixture opens the dummy device, loads two five-second clips
 * and puts a source on a fresh object. Tests with the device open compare mixer channels. Those
 * that close it rely on game time, which advances only through the application's steps, so there
 * the number of frames decides when a clip ends.
 */
#include "engine/audio/AudioSource.h"

#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <memory>
#include <string>

#include "engine/audio/AudioChannels.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "support/LogCapture.h"
#include "tests/engine/audio/AudioTestSupport.h"

namespace engine {
namespace {

// Sixty steps make one second of game time, so a 0.5 s clip lasts 30 steps.
constexpr double kFrame = 1.0 / 60;

// The mixer's channels that play now, and how loud each one is set.
struct MixerState {
    int playing = 0;
    int silent = 0;
};

// Passing -1 makes both mixer calls pure queries: the channel count and the volumes are read and
// nothing is changed. Only playing channels are tested for silence, so an idle channel at volume 0
// does not count.
MixerState ReadMixer() {
    MixerState state;
    const int channels = Mix_AllocateChannels(-1);
    for (int channel = 0; channel < channels; ++channel) {
        if (Mix_Playing(channel) != 0) {
            ++state.playing;
            state.silent += Mix_Volume(channel, -1) == 0 ? 1 : 0;
        }
    }
    return state;
}

class AudioSourceTest : public ::testing::Test {
protected:
    // The device opens before the clips are loaded, and the two clip checks stop the setup early,
    // so no test body runs with a null clip.
    void SetUp() override {
        AudioTestSupport::OpenDevice();
        longClip = AudioClip::Load(audio.WriteWav("long", 5));
        otherClip = AudioClip::Load(audio.WriteWav("other", 5));
        ASSERT_NE(longClip, nullptr);
        ASSERT_NE(otherClip, nullptr);
        source = GameObject::Create("Source")->AddComponent<AudioSource>();
    }

    void Steps(int frames) {
        for (int i = 0; i < frames; ++i) {
            app.Step(kFrame);
        }
    }

    // Members are destroyed in reverse order, so the clips and the application are gone before
    // this one closes the device.
    AudioTestSupport audio;
    LogCapture log;
    Application app;
    std::shared_ptr<AudioClip> longClip;
    std::shared_ptr<AudioClip> otherClip;
    // Not owned here: the pointer is dead once its game object has been destroyed.
    AudioSource* source = nullptr;
};

TEST_F(AudioSourceTest, OneShotsMixWithTheMainClipAndStopEndsThemAll) {
    source->SetClip(longClip);
    source->Play();
    source->PlayOneShot(otherClip);
    source->PlayOneShot(otherClip);
    // One channel for the main clip and one for each one-shot, even though both one-shots play the
    // same clip.
    EXPECT_EQ(source->playingCount(), 3);
    EXPECT_EQ(ReadMixer().playing, 3);

    // Play restarts the main clip on its own channel; a new clip stops only the main clip.
    source->Play();
    EXPECT_EQ(ReadMixer().playing, 3);
    source->SetClip(otherClip);
    EXPECT_EQ(source->playingCount(), 2);
    EXPECT_EQ(ReadMixer().playing, 2);

    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(ReadMixer().playing, 0);

    // Channels of finished one-shots are used again instead of growing the mixer.
    const int acquired = AudioChannels::acquiredCount();
    source->PlayOneShot(otherClip);
    EXPECT_EQ(AudioChannels::acquiredCount(), acquired);
}

TEST_F(AudioSourceTest, MuteSilencesWhatPlaysAndWhatComesButKeepsItPlaying) {
    source->SetClip(longClip);
    source->Play();
    source->SetMute(true);
    // Started after the mute, so the silent count below covers a new sound as well as the one
    // already playing.
    source->PlayOneShot(otherClip);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(ReadMixer().playing, 2);
    EXPECT_EQ(ReadMixer().silent, 2);

    source->SetMute(false);
    EXPECT_EQ(ReadMixer().silent, 0);
    // With channel -1 the mixer returns the average over its channels, idle ones included. It
    // equals the maximum only if not one of them was left turned down.
    EXPECT_EQ(Mix_Volume(-1, -1), MIX_MAX_VOLUME) << "the average of every channel";
    source->SetVolume(0.5f);
    source->SetMute(true);
    source->SetMute(false);
    EXPECT_EQ(ReadMixer().silent, 0);
    // Only an upper bound is checked, since channels that were never turned down can raise the
    // average. Together with the silent count of 0 above, it shows that unmuting brought back
    // neither silence nor full volume.
    EXPECT_LT(Mix_Volume(-1, -1), MIX_MAX_VOLUME) << "the volume comes back with the unmute";
}

TEST_F(AudioSourceTest, DestroyingTheSourceFreesItsChannels) {
    // The count is shared by the whole process, so the test compares against its starting value
    // instead of 0.
    const int before = AudioChannels::acquiredCount();
    source->SetClip(longClip);
    source->Play();
    source->PlayOneShot(otherClip);
    EXPECT_EQ(AudioChannels::acquiredCount(), before + 2);
    Object::Destroy(source->gameObject());
    // Destruction waits for the end of the frame, so one step is needed before the channels are
    // given back.
    Steps(1);
    EXPECT_EQ(AudioChannels::acquiredCount(), before);
    EXPECT_EQ(ReadMixer().playing, 0);
}

TEST_F(AudioSourceTest, DisabledSourcePlaysNothing) {
    source->SetClip(longClip);
    source->Play();
    source->SetEnabled(false);
    EXPECT_FALSE(source->isPlaying()) << "disabling stops the source";
    source->Play();
    source->PlayOneShot(otherClip);
    EXPECT_FALSE(source->isPlaying());
    // One warning for Play and one for PlayOneShot, both naming the game object.
    EXPECT_EQ(log.Count(LogType::WARNING, "Cannot play the disabled audio source Source"), 2u);
}

// Without a device a clip plays for its length of game time, which the frame time drives.
TEST_F(AudioSourceTest, LoopSwitchedWhilePlayingTakesEffectAtTheEndOfThePass) {
    // SetUp opened the device. Closing it moves playback onto game time, which makes the pass
    // boundaries below exact to a frame.
    AudioDevice::Close();
    std::shared_ptr<AudioClip> half = AudioClip::Load(audio.WriteWav("half", 0.5));
    ASSERT_NE(half, nullptr);
    source->SetClip(half);
    source->Play();
    // 15 frames are 0.25 s, the middle of the first 0.5 s pass.
    Steps(15);
    source->SetLoop(true);
    // 100 frames in total are about 1.67 s, inside the fourth pass, which runs from 1.5 s to 2 s.
    Steps(85);
    EXPECT_TRUE(source->isPlaying()) << "switched on during the first pass, it goes round";
    source->SetLoop(false);
    // 118 frames are about 1.97 s, just short of the end of the pass. The three frames after that
    // reach about 2.02 s and cross it.
    Steps(18);
    EXPECT_TRUE(source->isPlaying()) << "the fourth pass ends at 2 s";
    Steps(3);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, FailedDeviceLeavesSourcesWorkingAndSilent) {
    AudioDevice::Close();
    // SDL picks its audio driver from this variable, so an unknown name makes opening fail on any
    // machine.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    std::string error;
    EXPECT_FALSE(AudioDevice::Open(error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(AudioDevice::Open(error));
    // The variable belongs to the process and would outlive this test, so it is set back to the
    // dummy driver.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    EXPECT_FALSE(AudioDevice::isOpen());
    EXPECT_EQ(log.Count(LogType::WARNING), 1u) << "one warning for the failures in a row";

    std::shared_ptr<AudioClip> shortClip = AudioClip::Load(audio.WriteWav("short", 0.25));
    ASSERT_NE(shortClip, nullptr);
    source->SetClip(longClip);
    source->SetMute(true);
    source->Play();
    source->PlayOneShot(shortClip);
    EXPECT_EQ(source->playingCount(), 2);
    // 16 frames are about 0.27 s. 15 would land exactly on 0.25 s, where rounding could decide the
    // result. The main clip still has more than four seconds to go.
    Steps(16);
    EXPECT_EQ(source->playingCount(), 1) << "the one-shot has had its 0.25 s";
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
}

}  // namespace
}  // namespace engine
