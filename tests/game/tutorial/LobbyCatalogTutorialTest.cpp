#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/anim/Armature.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/paint/PaintCanvasView.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/Localization.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/RectTransform.h"
#include "game/app/CatalogSceneBuilder.h"
#include "game/app/CatalogTutorialBuilder.h"
#include "game/app/ColoringSceneBuilder.h"
#include "game/app/LobbySceneBuilder.h"
#include "game/app/LobbyTutorialBuilder.h"
#include "game/app/TutorialHandBuilder.h"
#include "game/audio/AudioScript.h"
#include "game/core/Messenger.h"
#include "game/events/AnimationEvent.h"
#include "game/events/CatalogTutorialEvents.h"
#include "game/events/LobbyTutorialEvents.h"
#include "game/events/TutorialEvents.h"
#include "game/helper/VoiceOverStorage.h"
#include "game/lobby/MenuItemController.h"
#include "game/screen/ResolutionsController.h"
#include "game/storage/PrefsStorage.h"
#include "game/tutorial/CatalogTutorialController.h"
#include "game/tutorial/LobbyTutorialAnimationController.h"
#include "game/tutorial/TutorialContext.h"
#include "game/ui/UiLayout.h"
#include "tests/engine/audio/AudioTestSupport.h"
#include "tests/game/catalog/CatalogSceneFixture.h"
#include "tests/game/ui/UiSceneTest.h"

namespace game {

namespace {

using engine::GameObject;
using engine::LogType;

constexpr int kFps = 60;

// The hand's gesture as the animations bundle has it: 1.2 s.
constexpr char kHand[] = R"({
    "name": "hand",
    "bones": [{"name": "root"}],
    "animations": [{"name": "animtion0", "duration": 1.2,
                    "bones": [{"bone": "root", "keys": [{"time": 0}, {"time": 1.2, "y": 30}]}]}]
})";

int FrameOf(float seconds) {
    return static_cast<int>(seconds * kFps + 0.5f);
}

// A wait that ends on a whole second may take one more frame, as the frame times add up.
void ExpectAbout(const std::vector<int>& frames, const std::vector<float>& seconds) {
    ASSERT_EQ(frames.size(), seconds.size());
    for (size_t i = 0; i < frames.size(); ++i) {
        EXPECT_NEAR(frames[i], FrameOf(seconds[i]), 2) << "at " << seconds[i] << " s";
    }
}

// The stage objects on a test canvas in the lobby stage of a running tutorial, with a
// voice for each prompt and a bus log of what the stage sends.
class LobbyCatalogTutorialTest : public UiSceneTest {
protected:
    void SetUp() override {
        UiSceneTest::SetUp();
        app->SetFixedFrameTime(1.0 / kFps);
        language_ = engine::Localization::language();
        engine::Localization::SetLanguage("en");
        auto* services = GameObject::Create("Services");
        services->SetActive(false);
        services->AddComponent<PrefsStorage>();
        services->AddComponent<AudioScript>();
        VoiceOverStorageData english;
        english.localizationCode = "en";
        lobbyVoice = engine::AudioClip::Load(audio.WriteWav("lobby", 0.5));
        english.voicePetLobby = lobbyVoice;
        english.voicePetCatalog = engine::AudioClip::Load(audio.WriteWav("catalog", 0.5));
        voices = services->AddComponent<VoiceOverStorage>();
        voices->voiceActings = {english};
        services->SetActive(true);
        EnterStage(TutorialContext::kLobbyStage);

        canvas = UiLayout::ScreenCanvas({2048, 1536});
        canvas->SetActive(true);
        LobbyTutorialBuilder::RegisterTemplate();
        CatalogTutorialBuilder::RegisterTemplate();
        Messenger<>::AddListener(TUTORIAL_EVENTS::STEP_PASSED, [this] { Heard("passed"); });
        Messenger<std::string>::AddListener(
            ANIMATION_EVENT::HIDE, [this](const std::string& key) { Heard("hide " + key); });
        Frames(1);
    }
    void TearDown() override {
        CloseApp();
        engine::Templates::Unregister(LobbyTutorialBuilder::kTemplateBuilder);
        engine::Templates::Unregister(CatalogTutorialBuilder::kTemplateBuilder);
        engine::Localization::SetLanguage(language_);
        UiSceneTest::TearDown();
    }

    static void EnterStage(int stage) {
        PrefsStorage::Instance->SetTutorial(true);
        while (PrefsStorage::Instance->GetTutorialStageID() < stage) {
            PrefsStorage::Instance->IncrementTutorialStage("");
        }
    }

    // The stage object as the driver makes it, with the gesture in its hand.
    GameObject* Stage(const engine::Template& templ, bool handAnimated = true) {
        GameObject* stage = engine::Templates::Instantiate(templ, canvas);
        hand = stage->FindChild(TutorialHandBuilder::kName)->GetComponent<engine::Armature>();
        if (handAnimated) {
            EXPECT_TRUE(hand->ParseData(kHand, "hand", nullptr));
        }
        return stage;
    }
    // The lobby stage's step: the object, then its three prompts.
    GameObject* StartLobbyStep(bool handAnimated = true) {
        GameObject* stage = Stage(LobbyTutorialBuilder::Template(), handAnimated);
        Messenger<>::Broadcast(LOBBY_TUTORIAL_EVENTS::OPEN_AUDIO);
        Messenger<>::Broadcast(LOBBY_TUTORIAL_EVENTS::POINTER);
        Messenger<>::Broadcast(LOBBY_TUTORIAL_EVENTS::RUN_IDLE_TIMER);
        return stage;
    }

    // Runs the frames, noting the frames on which a voice starts and the hand appears.
    void Watch(int frames) {
        for (int i = 0; i < frames; ++i) {
            Frames(1);
            ++frame;
            const bool speaking = AudioScript::Instance->voiceSource()->isPlaying();
            if (speaking && !speaking_) {
                voiceStarts.push_back(frame);
            }
            speaking_ = speaking;
            const bool shown = hand && hand->gameObject()->activeSelf();
            if (shown && !shown_) {
                handShows.push_back(frame);
            }
            shown_ = shown;
        }
    }
    void Heard(const std::string& what) { heard.push_back(std::to_string(frame) + " " + what); }

    engine::Vector2 Fingertip() const {
        const engine::Vector3 p = hand->transform().position();
        return {p.x, p.y};
    }

    AudioTestSupport audio;
    std::shared_ptr<engine::AudioClip> lobbyVoice;
    VoiceOverStorage* voices = nullptr;
    GameObject* canvas = nullptr;
    engine::Armature* hand = nullptr;
    int frame = 0;
    std::vector<int> voiceStarts;
    std::vector<int> handShows;
    std::vector<std::string> heard;

private:
    std::string language_;
    bool speaking_ = false;
    bool shown_ = false;
};

// The prompt comes 1.5 s after the stage starts and the first gesture 1 s after it; then the
// voice every 10 s and the hand every 5 s, each gesture shown for its 1.2 s.
TEST_F(LobbyCatalogTutorialTest, LobbyPromptsAndRemindersComeOnTheirTimes) {
    StartLobbyStep();
    Watch(FrameOf(21));
    ExpectAbout(voiceStarts, {1.5f, 10, 20});
    ExpectAbout(handShows, {1, 5, 10, 15, 20});
    EXPECT_EQ(AudioScript::Instance->voiceSource()->clip(), lobbyVoice);
    EXPECT_TRUE(heard.empty());
}

TEST_F(LobbyCatalogTutorialTest, TheHandIsHiddenBetweenGestures) {
    StartLobbyStep();
    EXPECT_FALSE(hand->gameObject()->activeSelf());
    Watch(FrameOf(1) + 2);
    EXPECT_TRUE(hand->gameObject()->activeSelf());
    Watch(FrameOf(1.2f) + 2);
    EXPECT_FALSE(hand->gameObject()->activeSelf());
}

// The helper cheers at once; the step is passed a second after the tap and only then does the
// lobby leave for the book; nothing more is asked of the child, and a second tap changes
// nothing.
TEST_F(LobbyCatalogTutorialTest, ABookTapPassesTheStepASecondLaterAndThenOpensTheBook) {
    StartLobbyStep();
    Watch(FrameOf(2));
    const int tap = frame;
    Messenger<std::string>::Broadcast(LOBBY_TUTORIAL_EVENTS::STEP_SUCCEED, std::string("animals"));
    EXPECT_FALSE(AudioScript::Instance->voiceSource()->isPlaying());
    Messenger<std::string>::Broadcast(LOBBY_TUTORIAL_EVENTS::STEP_SUCCEED, std::string("animals"));
    voiceStarts.clear();
    handShows.clear();
    Watch(FrameOf(12));
    ASSERT_EQ(heard.size(), 2u);
    // The pass comes a second after the tap, and the book opens only after it, in that frame.
    const int passFrame = std::stoi(heard[0]);
    EXPECT_NEAR(passFrame, tap + FrameOf(1), 1);
    EXPECT_EQ(heard, (std::vector<std::string>{std::to_string(passFrame) + " passed",
                                               std::to_string(passFrame) + " hide animals"}));
    EXPECT_TRUE(voiceStarts.empty());
    EXPECT_TRUE(handShows.empty());
}

// Without the hand's armature, its gesture or the voice clip, each is logged once and the step
// still passes on the child's tap.
TEST_F(LobbyCatalogTutorialTest, ALobbyStageWithoutHandOrVoiceStillPasses) {
    struct Case {
        const char* name;
        bool dropArmature;
        bool handAnimated;
        bool voice;
        const char* warning;
    };
    const Case cases[] = {
        {"no armature", true, true, true, "has no pointing hand: voice prompts only"},
        {"no gesture", false, false, true, "'s hand has no gesture animtion0: it stays hidden"},
        {"no voice", false, true, false, "has no voice prompt: the hand alone shows the way"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        heard.clear();
        voiceStarts.clear();
        handShows.clear();
        log.Clear();
        VoiceOverStorageData& english = voices->voiceActingDict["en"];
        english.voicePetLobby = c.voice ? lobbyVoice : nullptr;
        english.Init();
        GameObject* stage = Stage(LobbyTutorialBuilder::Template(), c.handAnimated);
        if (c.dropArmature) {
            stage->GetComponent<LobbyTutorialAnimationController>()->pointerArma = nullptr;
        }
        Messenger<>::Broadcast(LOBBY_TUTORIAL_EVENTS::OPEN_AUDIO);
        Messenger<>::Broadcast(LOBBY_TUTORIAL_EVENTS::POINTER);
        Messenger<>::Broadcast(LOBBY_TUTORIAL_EVENTS::RUN_IDLE_TIMER);
        Watch(FrameOf(11));
        EXPECT_EQ(!handShows.empty(), c.handAnimated && !c.dropArmature);
        EXPECT_EQ(!voiceStarts.empty(), c.voice);
        EXPECT_EQ(log.CountContaining(LogType::WARNING, c.warning), 1u);
        Messenger<std::string>::Broadcast(LOBBY_TUTORIAL_EVENTS::STEP_SUCCEED,
                                          std::string("animals"));
        Watch(FrameOf(1) + 2);
        EXPECT_EQ(heard.size(), 2u);
        engine::Object::Destroy(stage);
        Frames(1);
    }
}

// The hand goes to the book's frame, found by name when it shows; with no such book it keeps
// its place and says so once.
TEST_F(LobbyCatalogTutorialTest, TheLobbyHandPointsAtTheAnimalsBookByName) {
    GameObject* item = UiLayout::Element(LobbyTutorialBuilder::kTarget, canvas, {0, 0}, {0, 0},
                                         {700, 500}, {500, 760});
    UiLayout::Element("Frame", item, {0.5f, 0.5f}, {0.5f, 0.5f}, {20, -30}, {440, 440});
    StartLobbyStep();
    Watch(FrameOf(1) + 1);
    EXPECT_NEAR(Fingertip().x, 720, 1);
    EXPECT_NEAR(Fingertip().y, 470, 1);

    engine::Object::Destroy(item);
    Frames(1);
    Watch(FrameOf(4) + 1);
    EXPECT_TRUE(hand->gameObject()->activeSelf());
    EXPECT_NEAR(Fingertip().x, 720, 1);
    EXPECT_EQ(log.CountContaining(LogType::WARNING, "finds no LobbyItem:animals"), 1u);
}

// A tap on the middle book opens it through the tutorial during the lobby stage, directly at
// any other time.
TEST_F(LobbyCatalogTutorialTest, TheBookTapGoesToTheTutorialOnlyInTheLobbyStage) {
    std::vector<std::string> succeeded;
    Messenger<std::string>::AddListener(
        LOBBY_TUTORIAL_EVENTS::STEP_SUCCEED,
        [&succeeded](const std::string& key) { succeeded.push_back(key); });
    auto* object = GameObject::Create("Item", canvas);
    auto* item = object->AddComponent<MenuItemController>();
    BookModel book;
    book.bookKey = "animals";
    item->SetBook(book);

    EXPECT_TRUE(item->PerformPointerClick());
    EXPECT_EQ(succeeded, (std::vector<std::string>{"animals"}));
    EXPECT_TRUE(heard.empty());

    EnterStage(TutorialContext::kCatalogStage);
    EXPECT_TRUE(item->PerformPointerClick());
    PrefsStorage::Instance->SetTutorialPassed();
    EXPECT_TRUE(item->PerformPointerClick());
    EXPECT_EQ(succeeded.size(), 1u);
    EXPECT_EQ(heard, (std::vector<std::string>{"0 hide animals", "0 hide animals"}));
}

// With no catalog list to find a page in, the catalog's hand keeps its place and says so once;
// a tapped page that is gone by the pass is logged, and the step passes all the same.
TEST_F(LobbyCatalogTutorialTest, ACatalogStageWithoutPagesStillPointsAndPasses) {
    EnterStage(TutorialContext::kCatalogStage);
    Stage(CatalogTutorialBuilder::Template());
    const engine::Vector2 place = Fingertip();
    Messenger<>::Broadcast(CATALOG_TUTORIAL_EVENTS::POINTER);
    Messenger<>::Broadcast(CATALOG_TUTORIAL_EVENTS::RUN_IDLE_TIMER);
    Watch(FrameOf(6));
    ExpectAbout(handShows, {1, 5});
    EXPECT_NEAR(Fingertip().x, place.x, 1);
    EXPECT_NEAR(Fingertip().y, place.y, 1);
    EXPECT_EQ(log.CountContaining(LogType::WARNING, "finds no page cell to point at"), 1u);

    Messenger<engine::Ref<IconController>>::Broadcast(CATALOG_TUTORIAL_EVENTS::STEP_SUCCEED,
                                                      engine::Ref<IconController>());
    Watch(FrameOf(1) + 2);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_NE(heard[0].find("passed"), std::string::npos);
    EXPECT_TRUE(log.Contains(LogType::WARNING, "The tapped page is gone: the catalog stays"));
}

// The stages in the game's own lobby and catalog, on the built package, on each screen class.
struct ScreenClass {
    const char* name;
    int width;
    int height;
};

void PrintTo(const ScreenClass& screen, std::ostream* out) {
    *out << screen.name << " " << screen.width << "x" << screen.height;
}

class TutorialSceneTest : public CatalogSceneFixture,
                          public testing::WithParamInterface<ScreenClass> {
protected:
    void SetUp() override {
        CatalogSceneFixture::SetUp();
        engine::DeviceInfo::SetScreen(GetParam().width, GetParam().height);
        ResolutionsController::Recalculate();
        Messenger<>::AddListener(TUTORIAL_EVENTS::STEP_PASSED, [this] { ++passed; });
    }

    // A run that comes back at the given stage of a running tutorial.
    static void TutorialAt(int stage) {
        engine::Preferences::SetInt(PrefsStorage::TUTORIAL_KEY, 1);
        engine::Preferences::SetInt(PrefsStorage::TUTORIAL_STAGE_KEY, stage);
    }
    // The stage object the tutorial's driver makes when the stage's step starts in its scene;
    // true once its hand has come up.
    bool PromptIn(int scene, const char* stageName) {
        GameObject* stage = nullptr;
        if (!PumpUntil(
                app,
                [&] {
                    GameObject* canvas = InScene(scene) ? GameObject::Find("Canvas") : nullptr;
                    stage = canvas ? canvas->FindChild(stageName) : nullptr;
                    return stage != nullptr;
                },
                std::chrono::seconds(30))) {
            return false;
        }
        hand = stage->FindChild(TutorialHandBuilder::kName)->GetComponent<engine::Armature>();
        return PumpUntil(
            app, [this] { return hand && hand->gameObject()->activeSelf(); },
            std::chrono::seconds(30));
    }
    engine::Vector2 Fingertip() const {
        const engine::Vector3 p = hand->transform().position();
        return {p.x, p.y};
    }
    static engine::Rect RectOf(GameObject* object) {
        return static_cast<engine::RectTransform&>(object->transform()).WorldRect();
    }
    bool OnScreen(engine::Vector2 p) const {
        return p.x > 0 && p.y > 0 && p.x < static_cast<float>(GetParam().width) &&
               p.y < static_cast<float>(GetParam().height);
    }

    engine::Armature* hand = nullptr;
    int passed = 0;
};

// The hand shows on the animals book's frame, and a tap where it points passes the step and
// then opens that book's catalog.
TEST_P(TutorialSceneTest, TheLobbyHandPointsAtTheAnimalsBookAndATapThereOpensIt) {
    TutorialAt(TutorialContext::kLobbyStage);
    Start([](engine::Scene& scene) { LobbySceneBuilder::Build(scene); });
    ASSERT_TRUE(PromptIn(kLobbyScene, LobbyTutorialBuilder::kTemplateBuilder));
    GameObject* book = GameObject::Find(LobbyTutorialBuilder::kTarget);
    ASSERT_NE(book, nullptr);
    const engine::Vector2 at = Fingertip();
    EXPECT_TRUE(RectOf(book->children().front().get()).Contains(at)) << at.x << "," << at.y;
    EXPECT_TRUE(OnScreen(at));

    input.Tap(at);
    EXPECT_EQ(passed, 0);
    ASSERT_TRUE(PumpUntil(
        app, [this] { return InScene(CatalogSceneBuilder::kBuildIndex); },
        std::chrono::seconds(30)));
    EXPECT_EQ(passed, 1);
    ASSERT_TRUE(PumpUntil(app, [this] { return Active() != nullptr; }));
    EXPECT_EQ(Active()->BookKey, "animals");
}

// The hand shows on the first page cell inside the list's view, laid out after the stage
// object was made; a tap there passes the step and then opens that page.
TEST_P(TutorialSceneTest, TheCatalogHandPointsAtTheFirstPageAndATapThereOpensIt) {
    // A run that comes back in the catalog stage opens the animals catalog by itself.
    TutorialAt(TutorialContext::kCatalogStage);
    Start();
    ASSERT_TRUE(
        PromptIn(CatalogSceneBuilder::kBuildIndex, CatalogTutorialBuilder::kTemplateBuilder));
    IconController* first = Cell("0_animals");
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(CatalogTutorialController::FirstTappableCell(), first);
    const engine::Vector2 at = Fingertip();
    EXPECT_TRUE(RectOf(first->gameObject()).Contains(at)) << at.x << "," << at.y;
    EXPECT_TRUE(RectOf(GameObject::Find("CatalogList")).Contains(at));
    EXPECT_TRUE(OnScreen(at));

    // The catalog stays frozen in the tutorial: its show ends with the pages in, no more.
    ASSERT_TRUE(PumpUntil(
        app, [this] { return CatalogAnimationController::IsShowAnimationDone && AllIconsIn(); }));
    input.Tap(at);
    EXPECT_EQ(passed, 0);
    ASSERT_TRUE(PumpUntil(
        app, [this] { return InScene(ColoringSceneBuilder::kBuildIndex); },
        std::chrono::seconds(30)));
    EXPECT_EQ(passed, 1);
    ASSERT_NE(engine::PaintCanvasView::SelectedPage(), nullptr);
    EXPECT_EQ(engine::PaintCanvasView::SelectedPage()->UniqueId, "0_animals");
    EXPECT_EQ(TutorialContext::GetTutorialPageID(), "0_animals");
}

INSTANTIATE_TEST_SUITE_P(
    ScreenClasses, TutorialSceneTest,
    testing::Values(ScreenClass{"4x3", 2048, 1536}, ScreenClass{"Tall", 1080, 2400},
                    ScreenClass{"21x9", 2560, 1080}, ScreenClass{"Small4x3", 1024, 768}),
    [](const testing::TestParamInfo<ScreenClass>& info) { return std::string(info.param.name); });

}  // namespace

}  // namespace game
