/*
 * Checks the sound player AudioScript on its own and through SoundUI, with real SDL_mixer channels
 * behind it. The player has three sources, for background, effects and voice; muting and Stop act
 * on the first two and leave the voice alone. Create builds the player and runs one frame, after
 * which the tests drive it and compare its state with that of the sources and, in places, with the
 * mixer's channels. The player and the preferences store are reached through static Instance
 * pointers, so each test has to leave them empty.
 */
#include "game/audio/AudioScript.h"

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/PointerEventData.h"
#include "game/audio/SoundUI.h"
#include "game/storage/PrefsStorage.h"
#include "support/LogCapture.h"
#include "tests/engine/audio/AudioTestSupport.h"
#include "tests/game/storage/PrefsTestFolder.h"

namespace game {

namespace {

using engine::AudioClip;
using engine::AudioSource;

class AudioScriptTest : public ::testing::Test {
protected:
    void SetUp() override {
        // SDL_mixer can load samples only while a device is open, so this comes before the clips.
        AudioTestSupport::OpenDevice();
        music = AudioClip::Load(audio.WriteWav("music", 5));
        click = AudioClip::Load(audio.WriteWav("click", 5));
        voice = AudioClip::Load(audio.WriteWav("voice", 5));
        ASSERT_TRUE(music && click && voice);
    }
    void TearDown() override {
        app.reset();
        // Cleared once the application is gone, so a later test that calls Create without a
        // setting really runs without a store.
        PrefsStorage::Instance = nullptr;
    }

    // The player after its first frame, with the preferences store when the sound setting is
    // given.
    AudioScript* Create(std::optional<bool> soundOn = std::nullopt) {
        // No value is not the same as false: without one there is no store at all. The key is
        // written before the component is added, so the setting is there from its first moment.
        if (soundOn) {
            engine::Preferences::SetInt(PrefsStorage::IS_SOUND_ON_KEY, *soundOn ? 1 : 0);
            engine::GameObject::Create("PrefsStorage")->AddComponent<PrefsStorage>();
        }
        auto* script = engine::GameObject::Create("AudioScript")->AddComponent<AudioScript>();
        app->Step(1.0 / 60);
        return script;
    }

    // Channel -1 asks SDL_mixer for the number of channels playing.
    static int PlayingChannels() { return Mix_Playing(-1); }
    // Counts channels that play at volume zero, which is how a muted sound differs from a stopped
    // one. Passing -1 to Mix_AllocateChannels and as the volume only queries; neither call changes
    // anything.
    static int SilentPlayingChannels() {
        int silent = 0;
        for (int channel = 0; channel < Mix_AllocateChannels(-1); ++channel) {
            silent += Mix_Playing(channel) != 0 && Mix_Volume(channel, -1) == 0 ? 1 : 0;
        }
        return silent;
    }

    PrefsTestFolder data;
    AudioTestSupport audio;
    LogCapture log;
    // Held by pointer so that a test can end one run and begin another, and so that TearDown can
    // end it while the device and the clips still exist.
    std::unique_ptr<engine::Application> app = std::make_unique<engine::Application>();
    std::shared_ptr<AudioClip> music;
    std::shared_ptr<AudioClip> click;
    std::shared_ptr<AudioClip> voice;
};

TEST_F(AudioScriptTest, FirstInstanceServesTheRunAndALaterOneStaysInert) {
    AudioScript* script = Create();
    EXPECT_EQ(AudioScript::Instance, script);
    // The persistent scene keeps the player alive when scenes change.
    EXPECT_EQ(script->gameObject()->scene(), &app->scenes().persistentScene());
    ASSERT_TRUE(script->bgSource() && script->effectSource() && script->voiceSource());
    EXPECT_EQ(script->bgSource()->gameObject()->parent(), script->gameObject());

    auto* second = engine::GameObject::Create("Second")->AddComponent<AudioScript>();
    app->Step(1.0 / 60);
    EXPECT_EQ(AudioScript::Instance, script);
    // The later instance creates no sources, so it cannot play over the first.
    EXPECT_EQ(second->bgSource(), nullptr);
    EXPECT_NE(second->gameObject()->scene(), &app->scenes().persistentScene());

    script->gameObject()->DestroyNow();
    EXPECT_EQ(AudioScript::Instance, nullptr);
}

TEST_F(AudioScriptTest, WiredSourcesAreKept) {
    auto* object = engine::GameObject::Create("AudioScript");
    // The object stays inactive until the source is wired; otherwise the script could start up and
    // make its own before SetBgSource runs.
    object->SetActive(false);
    auto* bg = object->AddComponent<AudioSource>();
    auto* script = object->AddComponent<AudioScript>();
    script->SetBgSource(bg);
    object->SetActive(true);
    EXPECT_EQ(script->bgSource(), bg);
    // Only the given source is kept; the one left out is still created.
    EXPECT_NE(script->effectSource(), nullptr);
}

TEST_F(AudioScriptTest, SoundSettingOffMutesFromTheFirstFrameButNotTheVoice) {
    for (bool soundOn : {false, true}) {
        // The old application ends before the new one is made, so each pass gets a fresh player
        // that reads the setting just written.
        app.reset();
        app = std::make_unique<engine::Application>();
        AudioScript* script = Create(soundOn);
        EXPECT_EQ(script->IsMute(), !soundOn);
        EXPECT_EQ(script->bgSource()->mute(), !soundOn);
        EXPECT_EQ(script->effectSource()->mute(), !soundOn);
        EXPECT_FALSE(script->voiceSource()->mute());

        script->PlayBgLoop(music);
        script->PlaySound(click);
        script->PlayVoice(voice);
        EXPECT_TRUE(script->voiceSource()->isPlaying());
        // Muted sources keep their channels. With sound off, 3 play and 2 of them, background and
        // effect, are silent; with sound on, 3 play and none is silent.
        EXPECT_EQ(PlayingChannels(), 3);
        EXPECT_EQ(SilentPlayingChannels(), soundOn ? 0 : 2) << "the voice is always heard";
        script->StopVoiceMusicIfPlays();
        EXPECT_FALSE(script->voiceSource()->isPlaying());
    }
}

TEST_F(AudioScriptTest, MuteGoesToBackgroundAndEffectsTogether) {
    AudioScript* script = Create();
    script->Mute(true);
    EXPECT_TRUE(script->IsMute());
    EXPECT_TRUE(script->bgSource()->mute());
    EXPECT_TRUE(script->effectSource()->mute());
    EXPECT_FALSE(script->voiceSource()->mute());

    // Unmuting one source behind the player's back shows that IsMute is worked out from both
    // sources.
    script->effectSource()->SetMute(false);
    EXPECT_FALSE(script->IsMute()) << "muted only when both are";
    script->Mute(false);
    EXPECT_FALSE(script->bgSource()->mute());
}

TEST_F(AudioScriptTest, EffectsMixOrReplaceAndNoClipPlaysNothing) {
    AudioScript* script = Create();
    AudioSource* effects = script->effectSource();
    script->PlaySound(nullptr);
    EXPECT_FALSE(effects->isPlaying());
    EXPECT_EQ(log.Count(engine::LogType::ERROR), 0u);

    // The same clip twice overlaps on two channels instead of restarting.
    script->PlaySound(click);
    script->PlaySound(click);
    EXPECT_EQ(effects->playingCount(), 2);

    // An animation sound belongs to the source's own clip, so a new one replaces the last while
    // the clicks play on: 2 clicks + 1 animation sound = 3.
    script->PlayAnimationSound(music);
    script->PlayAnimationSound(voice);
    EXPECT_EQ(effects->clip(), voice);
    EXPECT_EQ(effects->playingCount(), 3) << "the second animation sound took the first's place";
    EXPECT_EQ(PlayingChannels(), 3);
}

TEST_F(AudioScriptTest, BackgroundLoopsAndStopSparesTheVoice) {
    AudioScript* script = Create();
    script->PlayBgLoop(music);
    EXPECT_TRUE(script->IsPlayingBgMusic());
    EXPECT_TRUE(script->bgSource()->loop());
    // Turning the loop off does not cut the sound; it only keeps the clip from starting over.
    script->SetBgSourceLoopPlaying(false);
    EXPECT_FALSE(script->bgSource()->loop());
    EXPECT_TRUE(script->IsPlayingBgMusic()) << "the pass that plays goes on";

    script->PlaySound(click);
    script->PlayVoice(voice);
    script->Stop();
    EXPECT_FALSE(script->IsPlayingBgMusic());
    EXPECT_FALSE(script->effectSource()->isPlaying());
    EXPECT_TRUE(script->voiceSource()->isPlaying());
}

TEST_F(AudioScriptTest, SoundUIPlaysItsClickOnTheEffects) {
    // The button exists before any player and works once there is one, so it must look the player
    // up at the click.
    auto* button = engine::GameObject::Create("Button")->AddComponent<SoundUI>();
    engine::PointerEventData tap;
    button->OnPointerClick(tap);
    EXPECT_EQ(log.Count(engine::LogType::ERROR), 0u) << "no player yet: nothing happens";

    AudioScript* script = Create();
    button->OnPointerClick(tap);
    EXPECT_FALSE(script->effectSource()->isPlaying()) << "no click sound";
    button->clickSound = click;
    // The pointer event and the direct call each start the clip once, which gives the count of 2.
    button->OnPointerClick(tap);
    button->PlaySoundClick();
    EXPECT_EQ(script->effectSource()->playingCount(), 2);
}

}  // namespace

}  // namespace game
