/*
 * Checks the gift stage of the tutorial: two taps make the box grow and a third opens it, and each
 * passes a step when its animation is over. MakeGift builds the gift from its template and gives
 * the armatures short hand-written data, so the expected times follow from known lengths; one test
 * loads the packaged art instead. Prompts go in through TutorialContext and taps through screen
 * points, and results are read from the armatures, the audio sources and two counters fed by
 * Messenger. Some tests destroy the gift, after which the fixture's pointers to it must not be
 * used.
 */
#include "game/tutorial/GiftTutorialController.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Armature.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Templates.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScreenObjects.h"
#include "game/app/GiftTutorialBuilder.h"
#include "game/app/TutorialHandBuilder.h"
#include "game/audio/AudioScript.h"
#include "game/content/AnimationStorage.h"
#include "game/core/Messenger.h"
#include "game/events/AnimationEvent.h"
#include "game/events/TutorialEvents.h"
#include "game/helper/VoiceOverStorage.h"
#include "game/storage/PrefsStorage.h"
#include "game/tutorial/GiftAnimationController.h"
#include "game/tutorial/TutorialContext.h"
#include "game/tutorial/TutorialManager.h"
#include "tests/engine/audio/AudioTestSupport.h"
#include "tests/game/helper/HelperFixture.h"
#include "tests/support/FramePump.h"
#include "tests/support/TemporaryFolder.h"

namespace game {

namespace {

using engine::GameObject;
using engine::Rect;
using engine::Vector2;
using GIFT_STATES = GiftTutorialController::GIFT_STATES;

// The box's animations with the art's lengths, the opening's length given.
std::string BoxData(float openSeconds) {
    // The entries hold names and lengths but no keys, so no bone moves while they play. Each entry
    // from the loops ends in a comma because OPEN follows as the last one.
    std::string animations;
    for (const char* name : {"SHAKE_1", "SHAKE_2", "SHAKE_3"}) {
        animations += std::string(R"({"name": ")") + name + R"(", "duration": 0.8},)";
    }
    for (const char* name : {"INCREMENT_SIZE_1", "INCREMENT_SIZE_2"}) {
        animations += std::string(R"({"name": ")") + name + R"(", "duration": 0.6},)";
    }
    animations += R"({"name": "OPEN", "duration": )" + std::to_string(openSeconds) + "}";
    return R"({"name": "gift_box", "bones": [{"name": "root"}], "animations": [)" + animations +
           "]}";
}

// The name's spelling has to match what the hand is asked to play. The 1.2 seconds set the times
// in the pointing test.
constexpr char kHandData[] = R"({"name": "pointer_hand", "bones": [{"name": "root"}],
    "animations": [{"name": "animtion0", "duration": 1.2}]})";

// The middle of the default screen, where the box sits.
constexpr Vector2 kMiddle{1024, 768};

Vector2 Center(Rect rect) {
    return {rect.x + rect.width / 2, rect.y + rect.height / 2};
}

class GiftTutorialTest : public HelperFixture {
protected:
    void SetUp() override {
        HelperFixture::SetUp();
        // Written before PrefsStorage is added, so the tutorial state is in place when the storage
        // starts.
        engine::Preferences::SetInt(PrefsStorage::TUTORIAL_KEY, 1);
        engine::Preferences::SetInt(PrefsStorage::TUTORIAL_STAGE_KEY, 1);
        run = GameObject::Create("Services");
        run->SetActive(false);
        run->AddComponent<PrefsStorage>();
        audio = run->AddComponent<AudioScript>();
        run->SetActive(true);
        Messenger<>::AddListener(TUTORIAL_EVENTS::STEP_PASSED, [this] { ++stepsPassed; });
        Messenger<>::AddListener(ANIMATION_EVENT::SHOW, [this] { ++lobbyShown; });
        GiftTutorialBuilder::RegisterTemplate();
    }
    void TearDown() override {
        CloseApp();
        engine::Templates::Unregister(GiftTutorialBuilder::kTemplateBuilder);
        HelperFixture::TearDown();
    }

    // The gift as the driver makes it, with the box's and the hand's art in place.
    void MakeGift(float openSeconds = 1.4f) {
        gift = engine::Templates::Instantiate(GiftTutorialBuilder::Template(), ui->canvas);
        ASSERT_NE(gift, nullptr);
        controller = gift->GetComponent<GiftTutorialController>();
        anim = gift->GetComponent<GiftAnimationController>();
        // A failed ASSERT leaves only this helper and not the calling test. It has to come before
        // the next lines, which dereference these pointers.
        ASSERT_TRUE(controller && anim && anim->boxArma && anim->pointerArma);
        ASSERT_TRUE(anim->boxArma->ParseData(BoxData(openSeconds), "gift_box.json", nullptr));
        ASSERT_TRUE(anim->pointerArma->ParseData(kHandData, "pointer_hand.json", nullptr));
    }
    void AddVoices() {
        auto* object = GameObject::Create("Voices");
        // Inactive until the English entry is in the list, so the storage does not start without
        // it. Tests call this before the first prompt that speaks.
        object->SetActive(false);
        VoiceOverStorageData english;
        english.localizationCode = "en";
        english.voiceStart = Clip("voice_start");
        english.boxShake = Clip("box_shake");
        english.boxGrow = Clip("box_grow");
        english.boxUnpacked = Clip("box_unpacked");
        object->AddComponent<VoiceOverStorage>()->voiceActings.push_back(english);
        object->SetActive(true);
    }
    // Uses EXPECT and not ASSERT, because gtest's fatal checks return without a value and so need
    // a void function.
    std::shared_ptr<engine::AudioClip> Clip(const std::string& name) {
        auto clip = engine::AudioClip::Load(sounds.WriteWav(name, 30));
        EXPECT_NE(clip, nullptr);
        return clip;
    }

    // What the first step asks of the gift right after making it.
    static void FirstStep() {
        TutorialContext::PlayGiftOpenAudio();
        TutorialContext::PlayGiftShakeAnimation();
        TutorialContext::PlayGiftPointingAnimation();
        TutorialContext::RunGiftIdleTimer();
    }
    // Hits whatever lies at the middle of the screen, so it works without controller being set and
    // also after the gift is gone.
    void TapBox() { input->Tap(kMiddle); }
    Rect Zone() const { return controller->clickZoneRT->WorldRect(); }
    // Empty when nothing has been played and also when the last animation has ended, so an empty
    // name means a box at rest.
    std::string BoxAnimation() const {
        const auto& state = anim->boxArma->animationState();
        return state && state->isPlaying() ? state->name() : "";
    }
    bool HandShown() const { return anim->pointerArma->gameObject()->activeInHierarchy(); }
    bool HelperActive() const {
        return PrefsStorage::Instance && PrefsStorage::Instance->IsHelperActive();
    }

    AudioTestSupport sounds;
    GameObject* run = nullptr;
    AudioScript* audio = nullptr;
    // These three point into the scene and own nothing. MakeGift or the test itself sets them, and
    // they dangle once the gift is destroyed.
    GameObject* gift = nullptr;
    GiftTutorialController* controller = nullptr;
    GiftAnimationController* anim = nullptr;
    int stepsPassed = 0;
    int lobbyShown = 0;
};

TEST_F(GiftTutorialTest, EachTapPassesItsStepWhenItsAnimationEndsAndTheThirdOpensTheBox) {
    MakeGift();
    struct Tap {
        const char* animation;
        // From the tap to the step being passed.
        float seconds;
    };
    // The growths take their own 0.6 seconds; the opening takes its 1.4 seconds and one more
    // before the step passes, 2.4 in all.
    const Tap taps[] = {{"INCREMENT_SIZE_1", 0.6f}, {"INCREMENT_SIZE_2", 0.6f}, {"OPEN", 2.4f}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(taps[i].animation);
        TapBox();
        EXPECT_EQ(BoxAnimation(), taps[i].animation);
        // Looks 0.1 seconds before and 0.1 seconds after the expected moment, so the step can pass
        // neither early nor late.
        Seconds(taps[i].seconds - 0.1f);
        EXPECT_EQ(stepsPassed, i);
        EXPECT_TRUE(controller->animationInProgress());
        Seconds(0.2f);
        EXPECT_EQ(stepsPassed, i + 1);
        EXPECT_FALSE(controller->animationInProgress());
    }
    EXPECT_EQ(lobbyShown, 1);
    EXPECT_TRUE(controller->lastClickState());
    EXPECT_EQ(controller->UiDumpState(), "OPENED");

    TapBox();
    Seconds(3);
    EXPECT_EQ(stepsPassed, 3);
    EXPECT_EQ(BoxAnimation(), "");
}

TEST_F(GiftTutorialTest, TheClickZoneGrowsWithTheBoxAndATapJustOutsideItDoesNothing) {
    MakeGift();
    // Screen pixels, one canvas unit each: first 20 higher, 20 wider and 40 taller, then
    // another 40 higher, 80 wider and 100 taller.
    const Rect zones[] = {{904, 648, 240, 240}, {894, 648, 260, 280}, {854, 638, 340, 380}};
    // The zone stays centred on x 1024 while its middle climbs: 648 + 120 = 768, then 648 + 140 =
    // 788, then 638 + 190 = 828.
    const GIFT_STATES states[] = {GIFT_STATES::ON_FIRST_CLICK, GIFT_STATES::ON_SECOND_CLICK,
                                  GIFT_STATES::ON_THIRD_CLICK};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Zone(), zones[i]);
        const Rect zone = zones[i];
        // Points one pixel beyond the right, upper and left edges; none of them may change the
        // state or the click flag.
        for (Vector2 outside : {Vector2{zone.x + zone.width + 1, zone.y + 5},
                                Vector2{zone.x + 5, zone.y + zone.height + 1},
                                Vector2{zone.x - 1, zone.y + zone.height - 5}}) {
            input->Tap(outside);
        }
        EXPECT_EQ(controller->currentState(), states[i]);
        EXPECT_FALSE(controller->lastClickState());
        // One pixel inside the far corner. The second that follows outlasts a growth of 0.6 but
        // not the opening's 2.4, which is why only two steps have passed at the end.
        input->Tap({zone.x + zone.width - 1, zone.y + zone.height - 1});
        Seconds(1);
    }
    EXPECT_TRUE(controller->lastClickState());
    EXPECT_EQ(stepsPassed, 2);
}

TEST_F(GiftTutorialTest, ShakeAndHandRemindTogetherEveryFiveSecondsAndTheVoiceEveryTen) {
    AddVoices();
    MakeGift();
    TutorialContext::RunGiftIdleTimer();
    Seconds(4.9f);
    EXPECT_EQ(BoxAnimation(), "");
    EXPECT_FALSE(HandShown());
    // The exact frame of the fifth second is not assumed: up to 12 frames, 0.2 seconds, are given
    // for the shake to begin, and the hand must be there on that same frame.
    for (int frame = 0; frame < 12 && BoxAnimation().empty(); ++frame) {
        Frames(1);
    }
    EXPECT_EQ(BoxAnimation(), "SHAKE_1");
    EXPECT_TRUE(HandShown());
    EXPECT_FALSE(audio->voiceSource()->isPlaying());

    // Leads to about 9.8 seconds, before the voice is due; the next 0.4 go past ten.
    Seconds(4.8f);
    EXPECT_FALSE(audio->voiceSource()->isPlaying());
    Seconds(0.4f);
    EXPECT_TRUE(audio->voiceSource()->isPlaying());
    EXPECT_EQ(audio->voiceSource()->clip(), VoiceOverStorage::Instance->GetVoiceStart());
}

TEST_F(GiftTutorialTest, AfterTheThirdTapNoReminderFiresAgainAndTheHandStaysAway) {
    AddVoices();
    MakeGift();
    FirstStep();
    for (int tap = 0; tap < 3; ++tap) {
        TapBox();
        // Lets each growth of 0.6 seconds end. After the third tap it leaves the box in the middle
        // of its opening.
        Seconds(0.7f);
    }
    // The driver's last step asks for the hand once the second growth has ended.
    TutorialContext::PlayGiftPointingAnimation();
    audio->voiceSource()->Stop();
    // Twenty-five seconds would hold five shake and hand reminders and two spoken ones if the
    // timer still ran.
    for (int second = 0; second < 25; ++second) {
        Seconds(1);
        EXPECT_FALSE(HandShown()) << second;
        EXPECT_FALSE(audio->voiceSource()->isPlaying()) << second;
        // rfind with position 0 can match only at the start, so this asks that the name does not
        // begin with SHAKE_.
        EXPECT_NE(BoxAnimation().rfind("SHAKE_", 0), 0u) << second;
    }
    EXPECT_EQ(stepsPassed, 3);
}

TEST_F(GiftTutorialTest, TheHelperJumpsOutAtTheBoxEvenWhenTheGiftIsGoneBeforeIt) {
    struct Case {
        const char* name;
        float openSeconds;
        bool openAnimation;
    };
    for (const Case& c :
         {Case{"the art's opening", 1.4f, true}, Case{"an opening of 0.2 s", 0.2f, true},
          Case{"no opening animation", 0, false}}) {
        SCOPED_TRACE(c.name);
        // In the last case the box first gets the usual data and then data with no animations, so
        // its two growths are absent as well as its opening.
        MakeGift(c.openAnimation ? c.openSeconds : 1);
        if (!c.openAnimation) {
            ASSERT_TRUE(anim->boxArma->ParseData(
                R"({"name": "gift_box", "bones": [{"name": "root"}]})", "gift_box.json", nullptr));
        }
        // As the driver does when the stage's last step is passed.
        GameObject* target = gift;
        stepsPassed = 0;
        // Relies on SetUp's listener having counted the step first: stepsPassed then includes the
        // step being broadcast, and 3 means the last one. target is a copy, so this listener keeps
        // to its own round's gift when the member changes.
        Messenger<>::AddListener(
            TUTORIAL_EVENTS::STEP_PASSED,
            [this, target] {
                if (stepsPassed == 3) {
                    engine::Object::Destroy(target);
                }
            },
            gift);
        for (int tap = 0; tap < 3; ++tap) {
            TapBox();
            if (tap < 2) {
                Seconds(0.7f);
            }
        }
        // The helper comes between 1.4 and 1.6 seconds after the third tap in each case, however
        // long the opening is and whether or not the gift still exists.
        Seconds(1.4f);
        EXPECT_EQ(manager->helper(), nullptr);
        Seconds(0.2f);
        ASSERT_NE(manager->helper(), nullptr);
        EXPECT_TRUE(HelperActive());
        Seconds(0.5f);
        const Vector2 at = manager->helper()->Position();
        EXPECT_NEAR(at.x, kMiddle.x, 1);
        EXPECT_NEAR(at.y, kMiddle.y, 1);
        Seconds(3);
        EXPECT_EQ(stepsPassed, 3);
        EXPECT_EQ(GameObject::Find("Gift"), nullptr);
        // The next round expects to find no helper at first.
        manager->DestroyHelper();
        Frames(1);
    }
}

TEST_F(GiftTutorialTest, WithoutBoxArtHandArtOrVoicesTheTapsStillPassTheSteps) {
    TemporaryFolder emptyPackage;
    for (bool store : {false, true}) {
        SCOPED_TRACE(store ? "an animations bundle that is not there" : "no animation store");
        stepsPassed = 0;
        lobbyShown = 0;
        GameObject* content = nullptr;
        if (store) {
            engine::Paths::SetPackageFolder(emptyPackage.path());
            content = GameObject::Create("Content");
            content->AddComponent<AnimationStorage>();
        }
        gift = engine::Templates::Instantiate(GiftTutorialBuilder::Template(), ui->canvas);
        anim = gift->GetComponent<GiftAnimationController>();
        FirstStep();
        // pendingArt returns to 0 when the art requests are over, whether or not they brought
        // anything.
        ASSERT_TRUE(PumpUntil(*app, [this] { return anim->pendingArt == 0; }));
        for (int tap = 0; tap < 3; ++tap) {
            TapBox();
            // With no animation to wait for, a tap passes its step within two frames, the opening
            // included.
            Frames(2);
            EXPECT_EQ(stepsPassed, tap + 1);
        }
        EXPECT_EQ(lobbyShown, 1);
        EXPECT_FALSE(HandShown());
        EXPECT_GE(log.CountContaining(engine::LogType::ERROR, "has no animation INCREMENT_SIZE_1"),
                  1u);
        EXPECT_GE(log.CountContaining(engine::LogType::ERROR, "has no animation OPEN"), 1u);
        GameObject::Destroy(gift);
        if (content) {
            GameObject::Destroy(content);
        }
        // Destroy takes effect with the frame, so the next round starts without this gift and
        // storage.
        Frames(1);
    }
    // One warning for each round, from the voice that FirstStep asks for.
    EXPECT_EQ(log.CountContaining(engine::LogType::WARNING, "voice_start is missing"), 2u);
    // The package folder is a global setting, and the temporary one goes away when the test ends,
    // so the usual folder is put back.
    engine::Paths::SetPackageFolder(COLORBOOK_TEST_PACKAGE_DIR);
}

TEST_F(GiftTutorialTest, APointingAskedWhileTheHandPointsRestartsItAndHidesItAfterwards) {
    MakeGift();
    TutorialContext::PlayGiftPointingAnimation();
    Seconds(0.5f);
    TutorialContext::PlayGiftPointingAnimation();
    // Ends 1.6 seconds after the first request and 1.1 after the second. The first gesture would
    // have ended at 1.2, so a hand still showing means it began anew; it now ends at 0.5 + 1.2 =
    // 1.7.
    Seconds(1.1f);
    EXPECT_TRUE(HandShown());
    EXPECT_TRUE(controller->animationInProgress());
    Seconds(0.2f);
    EXPECT_FALSE(HandShown());
    EXPECT_FALSE(controller->animationInProgress());
}

TEST_F(GiftTutorialTest, DecorationsBobFiftyUnitsEachWayInTwoSecondLegs) {
    MakeGift();
    ASSERT_FALSE(anim->upDownDecorations.empty());
    ASSERT_FALSE(anim->downUpDecorations.empty());
    struct Bob {
        engine::Transform* decoration;
        float firstLeg;
        float start = 0;
        // The frames at which the decoration stood at its first and at its second turning
        // point, in order.
        std::vector<int> turns = {};
    };
    std::vector<Bob> bobs = {{anim->upDownDecorations[0].Get(), 50},
                             {anim->downUpDecorations[0].Get(), -50}};
    for (Bob& bob : bobs) {
        bob.start = bob.decoration->localPosition().y;
    }
    // Four legs of 120 frames plus ten to spare: enough for the fourth turn, too short for a
    // fifth.
    for (int frame = 1; frame <= 8 * 60 + 10; ++frame) {
        Frames(1);
        for (Bob& bob : bobs) {
            const float y = bob.decoration->localPosition().y - bob.start;
            // The next turn is on the first side after an even number of turns and on the other
            // side after an odd one: for a firstLeg of 50 the order is 50, -50, 50, -50. The
            // wanted side flips once a turn is stored, so a decoration that rests there is not
            // counted twice.
            const float turn = bob.turns.size() % 2 == 0 ? bob.firstLeg : -bob.firstLeg;
            EXPECT_LE(std::abs(y), 50.001f);
            if (std::abs(y - turn) < 0.001f) {
                bob.turns.push_back(frame);
            }
        }
    }
    for (const Bob& bob : bobs) {
        SCOPED_TRACE(bob.firstLeg);
        ASSERT_EQ(bob.turns.size(), 4u);
        // Two seconds a leg; each leg starts on the frame after the one before it ends.
        for (size_t i = 0; i < bob.turns.size(); ++i) {
            const int leg = static_cast<int>(i) + 1;
            // Turn 1 is due at frame 120 and turn 4 at 480, each with as many frames of slack as
            // there have been legs.
            EXPECT_NEAR(bob.turns[i], 120 * leg, leg);
        }
    }
}

TEST_F(GiftTutorialTest, TheVoiceAsksOnItsChannelAndTheBoxSoundsMixOnTheEffects) {
    AddVoices();
    MakeGift();
    TutorialContext::PlayGiftOpenAudio();
    EXPECT_TRUE(audio->voiceSource()->isPlaying());
    EXPECT_EQ(audio->voiceSource()->clip(), VoiceOverStorage::Instance->GetVoiceStart());

    // The box's own effect with the spoken line of the same name.
    controller->boxGrowSound = Clip("box_grow_effect");
    controller->boxShakeSound = Clip("box_shake_effect");
    TapBox();
    EXPECT_FALSE(audio->voiceSource()->isPlaying());
    // The effect and the spoken line of the growth sound together. The shake then adds its own
    // pair while both still play, which makes four.
    EXPECT_EQ(audio->effectSource()->playingCount(), 2);
    TutorialContext::PlayGiftShakeAnimation();
    EXPECT_EQ(audio->effectSource()->playingCount(), 4);
}

TEST_F(GiftTutorialTest, TheArtCarriesEveryAnimationAndTheBoxKeepsItsGrowth) {
    engine::Paths::SetPackageFolder(COLORBOOK_TEST_PACKAGE_DIR);
    GameObject::Create("Content")->AddComponent<AnimationStorage>();
    gift = engine::Templates::Instantiate(GiftTutorialBuilder::Template(), ui->canvas);
    controller = gift->GetComponent<GiftTutorialController>();
    anim = gift->GetComponent<GiftAnimationController>();
    // The first step's prompts come before the sheets and wait for them.
    FirstStep();
    ASSERT_TRUE(PumpUntil(*app, [this] { return anim->pendingArt == 0; }));
    Frames(1);
    EXPECT_EQ(BoxAnimation(), "SHAKE_1");
    EXPECT_TRUE(HandShown());
    EXPECT_EQ(log.CountContaining(engine::LogType::ERROR, "has no animation"), 0u);
    for (const char* name :
         {"SHAKE_1", "SHAKE_2", "SHAKE_3", "INCREMENT_SIZE_1", "INCREMENT_SIZE_2", "OPEN"}) {
        EXPECT_TRUE(anim->boxArma->HasAnimation(name)) << name;
    }
    EXPECT_TRUE(anim->pointerArma->HasAnimation(GiftAnimationController::POINTING_TRIGGER));
    for (const char* name : {"Sparkle", "Confetti"}) {
        auto* image = gift->FindChild(name)->GetComponent<engine::Image>();
        EXPECT_NE(image->sprite(), nullptr) << name;
    }
    EXPECT_NE(controller->boxGrowSound, nullptr);

    auto growth = [this] { return anim->boxArma->boneObject("grow")->transform().localScale().x; };
    const float sizes[] = {1.15f, 1.3f};
    for (float size : sizes) {
        TapBox();
        // 0.7 seconds outlast the growth and 0.9 the shake, so each size is read with the
        // animation over: 1.15 after the first tap, 1.3 after the second.
        Seconds(0.7f);
        EXPECT_NEAR(growth(), size, 0.01f);
        // A shake reminder keeps the size the box has grown to.
        TutorialContext::PlayGiftShakeAnimation();
        Seconds(0.9f);
        EXPECT_NEAR(growth(), size, 0.01f);
    }
    TapBox();
    Seconds(2.5f);
    EXPECT_EQ(stepsPassed, 3);
}

TEST_F(GiftTutorialTest, TheDriverMakesTheGiftInTheLobbyAndTakesItAwayOnceTheBoxIsOpen) {
    // The four scenes, each with its canvas; the run's services survive the loads.
    GameObject::Destroy(ui->canvas);
    for (int index = 0; index < 4; ++index) {
        app->scenes().Register(index, "Scene" + std::to_string(index), [](engine::Scene&) {
            UiLayout::ScreenCanvas({2048, 1536})->SetActive(true);
        });
    }
    for (GameObject* object : {run, services, GameObject::Find("EventSystem")}) {
        GameObject::DontDestroyOnLoad(object);
    }
    // The next stage's object only shows that the stage has begun.
    engine::Templates::Register("LobbyStage", [](const nlohmann::json&, GameObject* parent) {
        return GameObject::Create("LobbyStage", parent);
    });
    auto* tutorial = GameObject::Create("TutorialManager");
    // Inactive until both templates are set, because the driver may need them as soon as it
    // starts.
    tutorial->SetActive(false);
    auto* driver = tutorial->AddComponent<TutorialManager>();
    driver->giftTemplate = GiftTutorialBuilder::Template();
    driver->lobbyTutorialTemplate = {"LobbyStage", "LobbyStage", {}};
    GameObject::DontDestroyOnLoad(tutorial);
    tutorial->SetActive(true);
    app->scenes().LoadScene(1);
    Frames(2);

    gift = GameObject::Find(GiftTutorialBuilder::kName);
    ASSERT_NE(gift, nullptr);
    EXPECT_EQ(gift->parent()->name(), "Canvas");
    controller = gift->GetComponent<GiftTutorialController>();
    anim = gift->GetComponent<GiftAnimationController>();
    // The driver built this gift, not MakeGift, so the box still needs its data before the first
    // tap.
    ASSERT_TRUE(anim->boxArma->ParseData(BoxData(1.4f), "gift_box.json", nullptr));
    EXPECT_EQ(TutorialContext::GetTutorialStepID(), 1);
    for (int step = 2; step <= 3; ++step) {
        TapBox();
        Seconds(0.7f);
        EXPECT_EQ(TutorialContext::GetTutorialStepID(), step);
    }
    TapBox();
    // Goes past the 2.4 seconds of the opening. By then the gift is removed, the lobby stage has
    // begun at step 4 and the helper has come.
    Seconds(2.5f);
    EXPECT_EQ(GameObject::Find(GiftTutorialBuilder::kName), nullptr);
    EXPECT_EQ(TutorialContext::GetTutorialStage(), TutorialContext::kLobbyStage);
    EXPECT_EQ(TutorialContext::GetTutorialStepID(), 4);
    EXPECT_NE(GameObject::Find("LobbyStage"), nullptr);
    EXPECT_NE(manager->helper(), nullptr);
    EXPECT_EQ(lobbyShown, 1);
    CloseApp();
    engine::Templates::Unregister("LobbyStage");
}

TEST_F(GiftTutorialTest, OnEveryScreenClassTheHandAndTheZoneAreOnTheBoxAndAllIsOnScreen) {
    for (Vector2 screen : {Vector2{2048, 1536}, Vector2{1080, 2400}, Vector2{2400, 1080},
                           Vector2{2560, 1080}, Vector2{1024, 768}}) {
        SCOPED_TRACE(std::to_string(screen.x) + "x" + std::to_string(screen.y));
        // Set before the canvas is made, so that the canvas is laid out for this screen from the
        // start.
        engine::DeviceInfo::SetScreen(static_cast<int>(screen.x), static_cast<int>(screen.y));
        GameObject* canvas = UiLayout::ScreenCanvas({2048, 1536});
        canvas->SetName("LobbyCanvas");
        canvas->SetActive(true);
        Frames(1);
        GameObject* built = engine::Templates::Instantiate(GiftTutorialBuilder::Template(), canvas);
        ASSERT_EQ(built->name(), "Gift");
        Frames(1);
        auto* box = built->GetComponent<GiftAnimationController>();
        const Rect boxRect = UiLayout::RectOf(box->boxArma->gameObject()).WorldRect();
        const engine::Vector3 tip = box->pointerArma->transform().position();
        EXPECT_TRUE(boxRect.Contains({tip.x, tip.y}));
        EXPECT_EQ(box->pointerArma->gameObject()->name(), TutorialHandBuilder::kName);
        const Vector2 middle = Center(boxRect);
        EXPECT_NEAR(middle.x, screen.x / 2, 1);
        EXPECT_NEAR(middle.y, screen.y / 2, 1);
        const Rect screenRect{0, 0, screen.x, screen.y};
        std::vector<engine::RectTransform*> shown;
        for (const auto& decoration : box->upDownDecorations) {
            // A decoration without a RectTransform becomes null here and is caught by the ASSERT
            // in the last loop.
            shown.push_back(dynamic_cast<engine::RectTransform*>(decoration.Get()));
        }
        for (const auto& decoration : box->downUpDecorations) {
            shown.push_back(dynamic_cast<engine::RectTransform*>(decoration.Get()));
        }
        engine::RectTransform* zone =
            built->GetComponent<GiftTutorialController>()->clickZoneRT.Get();
        shown.push_back(zone);
        // What a script taps by the gift's name lands on the box.
        const auto seen = engine::ScreenObjects::FindVisible(GiftTutorialBuilder::kName);
        ASSERT_TRUE(seen.has_value());
        EXPECT_TRUE(zone->WorldRect().Contains(seen->tapPoint));
        EXPECT_EQ(seen->state, "ON_FIRST_CLICK");
        for (engine::RectTransform* rect : shown) {
            ASSERT_NE(rect, nullptr);
            const Rect r = rect->WorldRect();
            // Two opposite corners are enough, as an upright rectangle with both inside the screen
            // lies wholly inside it.
            EXPECT_TRUE(screenRect.Contains({r.x, r.y}) &&
                        screenRect.Contains({r.x + r.width, r.y + r.height}))
                << rect->gameObject()->name();
        }
        // The next round looks the gift up by name, so this one has to be gone first.
        engine::Object::Destroy(canvas);
        Frames(1);
    }
}

}  // namespace

}  // namespace game
