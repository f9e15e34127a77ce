/*
 * Tests how the helper looks and sounds, and how a marker on a canvas tells it where to go. A play
 * call only sets a trigger and returns a length at once, while the state changes in a later step,
 * so the animation tests step the application between a call and its check. The sound tests read
 * the clip on the player's effects channel right after each call. Both fixtures hold the
 * application in an optional, so that TearDown can end it, and the objects in it, at a chosen
 * moment.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/platform/Paths.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/audio/AudioScript.h"
#include "game/content/AnimationStorage.h"
#include "game/core/Messenger.h"
#include "game/core/MessengerInternal.h"
#include "game/events/HelperEvents.h"
#include "game/helper/ColoringInsideHelperPosController.h"
#include "game/helper/HelperAnimationControllerScript.h"
#include "game/helper/HelperSoundController.h"
#include "game/helper/VoiceOverStorage.h"
#include "support/FramePump.h"
#include "support/LogCapture.h"
#include "tests/engine/audio/AudioTestSupport.h"
#include "tests/support/TemporaryFolder.h"

namespace game {

namespace {

using namespace std::chrono_literals;
using engine::GameObject;
using Script = HelperAnimationControllerScript;

constexpr double kFrame = 1.0 / 60;

class HelperAnimationTest : public testing::Test {
protected:
    // The message bus and the package folder are global to the process, so each test sets both
    // anew and does not depend on what ran before it.
    void SetUp() override {
        MessengerInternal::Reset();
        engine::Paths::SetPackageFolder(COLORBOOK_TEST_PACKAGE_DIR);
    }
    // The application ends first, while the bus and the folder are still in place for the objects
    // that go with it. The folder is set again because one test points it at a temporary folder.
    void TearDown() override {
        app.reset();
        engine::Paths::SetPackageFolder(COLORBOOK_TEST_PACKAGE_DIR);
        MessengerInternal::Reset();
    }

    static void AddStorage() { GameObject::Create("Content")->AddComponent<AnimationStorage>(); }
    // BuildParts puts the script on the root along with the look, so the script is fetched here
    // and not added.
    static Script* CreateHelper() {
        auto* root = GameObject::Create<engine::RectTransform>("Helper");
        Script::BuildParts(root);
        return root->GetComponent<Script>();
    }
    // The content arrives over several frames, so this pumps for up to ten seconds until the first
    // state is Calm. The check is not a fatal one, because a fatal assertion cannot stand in a
    // function that returns a value; after a timeout the caller still gets the helper.
    Script* ReadyHelper() {
        AddStorage();
        Script* helper = CreateHelper();
        EXPECT_TRUE(PumpUntil(
            *app, [&] { return helper->StateName() == "Calm"; }, 10s));
        return helper;
    }

    std::optional<engine::Application> app{std::in_place};
};

TEST_F(HelperAnimationTest, BuildsTheAnimatedLookBesideTheRoot) {
    Script* helper = CreateHelper();
    GameObject* root = helper->gameObject();
    GameObject* look = root->FindChild("Look");
    ASSERT_NE(look, nullptr);
    EXPECT_EQ(helper->animator->gameObject(), look);
    EXPECT_EQ(helper->body->gameObject(), look->FindChild("Body"));
    EXPECT_EQ(helper->zzz->gameObject(), look->FindChild("Zzz"));
    // Only the body answers raycasts; the Zzz part is drawn without catching any.
    EXPECT_TRUE(helper->body->raycastTarget());
    EXPECT_FALSE(helper->zzz->raycastTarget());
}

TEST_F(HelperAnimationTest, EachPlayReturnsTheLengthOfTheStateBeingLeft) {
    Script* helper = ReadyHelper();
    // The rows form a chain, so their order matters: each leftLength is the length of the state
    // entered by the row before. PlayEmergenceAnimation, for example, is called in Vanish and
    // returns 0.5. ReadyHelper provides the Calm that the first row leaves.
    struct Case {
        float (Script::*play)();
        float leftLength;
        const char* entered;
    };
    // Calm 1.0 s, Vanish 0.5 s, Emergence 0.6 s, Laught 1.0 s, Joy 1.2 s, Sleep_x 2.0 or 2.4 s.
    const Case cases[] = {
        {&Script::PlayTeleportAnimation, 1.0f, "Vanish"},
        {&Script::PlayEmergenceAnimation, 0.5f, "Emergence"},
        {&Script::PlayLaughtAnimation, 0.6f, "Laught"},
        {&Script::PlayJoyAnimation, 1.0f, "Joy"},
        {&Script::PlayCalmAnimation, 1.2f, "Calm"},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ((helper->*c.play)(), c.leftLength) << c.entered;
        // The trigger takes effect at the animator's next step.
        EXPECT_NE(helper->StateName(), c.entered);
        app->Step(kFrame);
        EXPECT_EQ(helper->StateName(), c.entered);
    }
    // The last row ended in Calm, hence 1.0. The entered state is compared by its prefix only,
    // since any of the three sleeps may be picked.
    EXPECT_FLOAT_EQ(helper->PlaySleepAnimation(), 1.0f);
    app->Step(kFrame);
    EXPECT_EQ(helper->StateName().rfind("Sleep_", 0), 0u) << helper->StateName();
}

TEST_F(HelperAnimationTest, AVanishShrinksTheLookAndLeavesTheRootAndItsStarsAlone) {
    Script* helper = ReadyHelper();
    GameObject* root = helper->gameObject();
    GameObject* stars = GameObject::Create<engine::RectTransform>("Stars", root);
    GameObject* star = GameObject::Create<engine::RectTransform>("Star", stars);
    star->transform().SetPosition({120, 80, 0});
    helper->PlayTeleportAnimation();
    // Forty frames of 1/60 s are about 0.67 s, longer than the 0.5 s of Vanish, so the scale is
    // read after the clip has run out.
    for (int frame = 0; frame < 40; ++frame) {
        app->Step(kFrame);
        // A star falling beside the helper keeps its place through the whole vanish.
        engine::Vector3 p = star->transform().position();
        // The star is a child of the root and moves from its own world position, so a scale or
        // turn of the root would carry it off course. Left alone, it falls from 80 to 40 and stays
        // at x 120.
        p.y -= 1;
        star->transform().SetPosition(p);
    }
    EXPECT_EQ(helper->StateName(), "Vanish");
    EXPECT_NEAR(helper->animator->transform().localScale().x, 0, 1e-4);
    EXPECT_EQ(root->transform().localScale().x, 1.0f);
    EXPECT_EQ(root->transform().rotation(), 0.0f);
    EXPECT_FLOAT_EQ(star->transform().position().x, 120);
    EXPECT_FLOAT_EQ(star->transform().position().y, 40);
}

TEST_F(HelperAnimationTest, TheLastTriggerBeforeTheControllerArrivesIsFiredWhenItDoes) {
    AddStorage();
    Script* helper = CreateHelper();
    // The behaviour may play before the helper's first frame, while the bundle is still read.
    EXPECT_EQ(helper->PlayTeleportAnimation(), 0.0f);
    // There is no state to leave yet, so both calls return zero, and the second trigger replaces
    // the first instead of queuing behind it.
    EXPECT_EQ(helper->PlayLaughtAnimation(), 0.0f);
    ASSERT_TRUE(PumpUntil(
        *app, [&] { return !helper->StateName().empty(); }, 10s));
    // Having a state is not enough: the kept trigger needs one more animator step to lead to
    // Laught.
    app->Step(kFrame);
    EXPECT_EQ(helper->StateName(), "Laught");
    ASSERT_NE(helper->body->sprite(), nullptr);
    EXPECT_NE(helper->zzz->sprite(), nullptr);
}

TEST_F(HelperAnimationTest, TheThreeSleepsComeAboutEquallyOften) {
    Script* helper = ReadyHelper();
    // A fixed seed makes the counts the same in every run, so the tolerance below cannot fail by
    // chance now and then.
    engine::Random::Seed(11);
    std::map<std::string, int> seen;
    constexpr int kSleeps = 3000;
    for (int i = 0; i < kSleeps; ++i) {
        // Waking in between, so that each sleep is a change of state.
        helper->PlayCalmAnimation();
        app->Step(kFrame);
        helper->PlaySleepAnimation();
        app->Step(kFrame);
        ++seen[helper->StateName()];
    }
    // The size is checked before the lookups, because indexing the map with a state that was never
    // seen would add it with a count of zero.
    ASSERT_EQ(seen.size(), 3u);
    for (const char* state : {"Sleep_0", "Sleep_1", "Sleep_2"}) {
        // The expected count is 1000, so 900 to 1100 passes. The standard deviation of a fair pick
        // is about 26, which makes 100 nearly four of them.
        EXPECT_NEAR(seen[state], kSleeps / 3, 100) << state;
    }
}

TEST_F(HelperAnimationTest, AMissingLookIsLoggedOnceAndEveryPlayGivesZero) {
    TemporaryFolder emptyPackage;
    // STORAGE leaves out the AnimationStorage, ANIMATOR adds the bare script without BuildParts,
    // and ANIMATION points the package at an empty folder.
    enum class Missing { STORAGE, ANIMATOR, ANIMATION };
    for (Missing missing : {Missing::STORAGE, Missing::ANIMATOR, Missing::ANIMATION}) {
        // The capture is made anew for each case, so the single warning is counted per case and
        // not over all three.
        LogCapture log;
        engine::Paths::SetPackageFolder(missing == Missing::ANIMATION
                                            ? emptyPackage.path()
                                            : std::filesystem::path(COLORBOOK_TEST_PACKAGE_DIR));
        GameObject* content = GameObject::Create("Content");
        if (missing != Missing::STORAGE) {
            content->AddComponent<AnimationStorage>();
        }
        Script* helper =
            missing == Missing::ANIMATOR
                ? GameObject::Create<engine::RectTransform>("Helper")->AddComponent<Script>()
                : CreateHelper();
        // Three rounds of six plays make 18 calls for one warning. The first round runs before any
        // frame, and the pumping after it lets later rounds meet a load that has already failed.
        for (int round = 0; round < 3; ++round) {
            for (auto play : {&Script::PlayCalmAnimation, &Script::PlaySleepAnimation,
                              &Script::PlayLaughtAnimation, &Script::PlayTeleportAnimation,
                              &Script::PlayEmergenceAnimation, &Script::PlayJoyAnimation}) {
                EXPECT_EQ((helper->*play)(), 0.0f);
            }
            PumpFor(*app, 100ms);
        }
        EXPECT_EQ(log.CountContaining(engine::LogType::WARNING, "it stays still"), 1u)
            << static_cast<int>(missing);
        EXPECT_EQ(helper->StateName(), "");
        // Both objects go, and a frame passes, so that the next case does not find this one's
        // storage or helper.
        engine::Object::Destroy(content);
        engine::Object::Destroy(helper->gameObject());
        app->Step(kFrame);
    }
}

class HelperSoundTest : public testing::Test {
protected:
    void SetUp() override {
        vanish = engine::AudioClip::Load(audio.WriteWav("vanish", 1));
        emergence = engine::AudioClip::Load(audio.WriteWav("emergence", 1));
        joy = engine::AudioClip::Load(audio.WriteWav("joy", 1));
        // A clip that failed to load would be null and equal to what Playing returns for silence,
        // so the later comparisons would prove nothing.
        ASSERT_TRUE(vanish && emergence && joy);
        sounds = GameObject::Create("Helper")->AddComponent<HelperSoundController>();
        sounds->vanishSound = vanish;
        sounds->emerganceSound = emergence;
    }
    // Members are destroyed in reverse order, so without this the clips, declared after the
    // application, would be let go before it.
    void TearDown() override { app.reset(); }

    // The effects channel's clip, or none.
    std::shared_ptr<engine::AudioClip> Playing() const {
        // The player is null until AddPlayer runs, and a source that has stopped counts as silent
        // even if it still holds a clip.
        engine::AudioSource* effects = player ? player->effectSource() : nullptr;
        return effects && effects->isPlaying() ? effects->clip() : nullptr;
    }
    void AddPlayer() { player = GameObject::Create("Audio")->AddComponent<AudioScript>(); }
    void AddVoices(std::vector<std::shared_ptr<engine::AudioClip>> joyVoices) {
        auto* object = GameObject::Create("Voices");
        // The object wakes only after its voice list is filled, so the storage never starts up
        // empty.
        object->SetActive(false);
        auto* voices = object->AddComponent<VoiceOverStorage>();
        VoiceOverStorageData english;
        english.localizationCode = "en";
        english.helperJoy = std::move(joyVoices);
        voices->voiceActings.push_back(english);
        object->SetActive(true);
    }

    AudioTestSupport audio;
    std::optional<engine::Application> app{std::in_place};
    std::shared_ptr<engine::AudioClip> vanish, emergence, joy;
    HelperSoundController* sounds = nullptr;
    AudioScript* player = nullptr;
};

TEST_F(HelperSoundTest, EachSoundGoesToTheEffectsChannel) {
    AddPlayer();
    AddVoices({joy});
    sounds->PlayVanishSound();
    EXPECT_EQ(Playing(), vanish);
    // No frame passes between the calls, so each sound must take the channel over from the one
    // before at once.
    sounds->PlayEmergenceSound();
    EXPECT_EQ(Playing(), emergence);
    sounds->PlayJoySound();
    EXPECT_EQ(Playing(), joy);
}

TEST_F(HelperSoundTest, AnEmptyJoyListOrAMissingClipIsSilent) {
    AddPlayer();
    // The English entry exists but holds no clips; a store that is absent altogether is the next
    // test's case.
    AddVoices({});
    sounds->PlayJoySound();
    EXPECT_EQ(Playing(), nullptr);
    sounds->vanishSound = nullptr;
    sounds->PlayVanishSound();
    EXPECT_EQ(Playing(), nullptr);
}

TEST_F(HelperSoundTest, WithoutAPlayerOrAVoiceStoreNothingHappens) {
    sounds->PlayVanishSound();
    sounds->PlayJoySound();
    // The calls above had neither player nor voices. Now only the voices are lacking, and joy must
    // still be silent.
    AddPlayer();
    sounds->PlayJoySound();
    EXPECT_EQ(Playing(), nullptr);
}

TEST(ColoringInsideHelperPosControllerTest, SendsTheHelperAboveTheMarkerOnItsFirstFrame) {
    engine::Application app;
    MessengerInternal::Reset();
    std::vector<std::pair<HELPER_STRATEGY, engine::Vector2>> sent;
    Messenger<HELPER_STRATEGY, engine::Vector2>::AddListener(
        HELPER_EVENTS::INIT_HELPER,
        [&](const HELPER_STRATEGY& strategy, const engine::Vector2& position) {
            sent.emplace_back(strategy, position);
        });
    auto* canvas = GameObject::Create<engine::RectTransform>("Canvas");
    auto* scaled = canvas->AddComponent<engine::Canvas>();
    scaled->SetScaleFactor(2);
    auto* marker = GameObject::Create<engine::RectTransform>("HelperPos", canvas);
    // The marker wakes only once its canvas and position are set, since the controller works out
    // the target from them.
    marker->SetActive(false);
    auto* controller = marker->AddComponent<ColoringInsideHelperPosController>();
    controller->canvas = scaled;
    marker->transform().SetPosition({300, 400, 0});
    marker->SetActive(true);
    EXPECT_TRUE(sent.empty());
    app.Step(kFrame);
    // A second frame would show up a controller that sends its position more than once.
    app.Step(kFrame);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].first, HELPER_STRATEGY::COLORING_INSIDE);
    // With a scale factor of 2 the helper is sent 200 above the marker, from y 400 to 600, and x
    // is unchanged.
    EXPECT_EQ(sent[0].second, (engine::Vector2{300, 600}));
    EXPECT_EQ(controller->GetHelperCalmPosition(), (engine::Vector2{300, 600}));
    // The listener refers to a local vector that is destroyed before the application, which was
    // declared first. Clearing the bus here keeps a late broadcast from reaching it.
    MessengerInternal::Reset();
}

}  // namespace

}  // namespace game
