/*
 * Drives the tutorial from outside with scene loads, Messenger broadcasts and stored preferences,
 * then checks its step number, stored stage, stage objects and log lines. StartRun writes the
 * preferences first and only then wakes PrefsStorage and TutorialManager, so a test can begin at a
 * chosen point of the tutorial. Stages run in the order gift, lobby, catalog, coloring and share
 * one step count: steps 1 to 3, step 4, step 5 and steps 6 to 8. Changes show up after a frame,
 * which is why most broadcasts are followed by Frames.
 */
#include "game/tutorial/TutorialManager.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Templates.h"
#include "engine/paint/PaintCanvasView.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/UiDumpWriter.h"
#include "game/content/ColoringPageConfig.h"
#include "game/core/Messenger.h"
#include "game/events/CommandEvents.h"
#include "game/events/FrameEvents.h"
#include "game/events/LobbyEvent.h"
#include "game/events/SceneLoaderEvents.h"
#include "game/scenes/SceneLoader.h"
#include "game/storage/PrefsStorage.h"
#include "game/tutorial/TutorialContext.h"
#include "game/ui/UiLayout.h"
#include "protocol/CommandEnums.h"
#include "tests/game/ui/UiSceneTest.h"
#include "tests/support/TemporaryFolder.h"

namespace game {

namespace {

using engine::Preferences;

// The four scenes by build index, each with its canvas, and stage templates that only leave a
// marked object, so that the driver is seen on its own.
class TutorialManagerTest : public UiSceneTest {
protected:
    // The order counts twice: StartRun pairs the names by position with the manager's template
    // fields, and stored stages 1 to 4 follow the same sequence.
    static constexpr const char* kStages[] = {"GiftTutorial", "LobbyTutorial", "CatalogTutorial",
                                              "ColoringTutorial"};

    void SetUp() override {
        UiSceneTest::SetUp();
        // Each frame lasts the same time, so results don't depend on the speed of the machine.
        app->SetFixedFrameTime(1.0 / 60);
        // The canvas of the base fixture goes because each scene registered below builds its own.
        engine::GameObject::Destroy(ui->canvas);
        for (int index = 0; index < 4; ++index) {
            app->scenes().Register(index, "Scene" + std::to_string(index), [](engine::Scene&) {
                UiLayout::ScreenCanvas({2048, 1536})->SetActive(true);
            });
        }
        for (const char* name : kStages) {
            // The name is captured as a pointer, which stays valid because kStages holds string
            // literals. The "Stage:" prefix is what StageObject searches for.
            engine::Templates::Register(
                name, [name](const nlohmann::json&, engine::GameObject* parent) {
                    return engine::GameObject::Create(std::string("Stage:") + name, parent);
                });
        }
        // These listeners only record what the manager asks for and load nothing. A test that
        // wants the requested scene must call Load itself.
        Messenger<>::AddListener(SceneLoaderEvents::LOAD_LOBBY,
                                 Messenger<>::Handler([this] { ++lobbyAsked; }));
        Messenger<std::string>::AddListener(
            SceneLoaderEvents::LOAD_CATALOG,
            Messenger<std::string>::Handler(
                [this](const std::string& book) { catalogs.push_back(book); }));
        Messenger<>::AddListener(LOBBY_EVENT::FREEZE, Messenger<>::Handler([this] { ++freezes; }));
    }
    void TearDown() override {
        // The app closes while the stage templates are still registered, and the base fixture is
        // torn down last.
        CloseApp();
        for (const char* name : kStages) {
            engine::Templates::Unregister(name);
        }
        // The selected page is static state, so without this a page chosen in one test would still
        // be selected in the next.
        engine::PaintCanvasView::ClearSelectedPage();
        UiSceneTest::TearDown();
    }

    // A run with the stored state, in the start scene.
    void StartRun(int tutorial, int stage, const std::string& page = "") {
        Preferences::SetInt(PrefsStorage::TUTORIAL_KEY, tutorial);
        Preferences::SetInt(PrefsStorage::TUTORIAL_STAGE_KEY, stage);
        // Without a page the key is left unwritten, which is the state the test of a coloring
        // stage without its page relies on.
        if (!page.empty()) {
            Preferences::SetString(PrefsStorage::TUTORIAL_COLORING_PAGE_ID_KEY, page);
        }
        Load(SceneLoader::kStartScene);
        auto* object = engine::GameObject::Create("Services");
        // The object stays inactive while it is filled, so the manager wakes only when the storage
        // beside it and all four templates are in place.
        object->SetActive(false);
        object->AddComponent<PrefsStorage>();
        manager = object->AddComponent<TutorialManager>();
        int i = 0;
        for (engine::Template* templ :
             {&manager->giftTemplate, &manager->lobbyTutorialTemplate,
              &manager->catalogTutorialTemplate, &manager->coloringTutorialTemplate}) {
            *templ = {kStages[i], kStages[i], {}};
            ++i;
        }
        // Tests change scenes during a run, and the manager has to outlive each of those loads.
        engine::GameObject::DontDestroyOnLoad(object);
        object->SetActive(true);
        Frames(1);
    }
    void Load(int index) {
        // The frame after the load lets the manager react to the new scene before the caller
        // checks anything.
        app->scenes().LoadScene(index);
        Frames(1);
    }
    static void Switch(bool on) { Messenger<bool>::Broadcast(protocol::DEV_COMMAND::TUTORIAL, on); }
    static void Pass() { Messenger<>::Broadcast(TUTORIAL_EVENTS::STEP_PASSED); }
    static bool StageObject(const char* name) {
        return engine::GameObject::Find(std::string("Stage:") + name) != nullptr;
    }
    // Reads the preferences and not the manager, so it shows what a restart would find.
    static int Stored() { return Preferences::GetInt(PrefsStorage::TUTORIAL_STAGE_KEY); }
    int Step() const { return manager->GetCurrentStepNumber(); }

    TutorialManager* manager = nullptr;
    int lobbyAsked = 0;
    int freezes = 0;
    std::vector<std::string> catalogs;
};

// Walks through all eight steps. A stage object appears only in the scene its stage belongs to,
// and the stored stage moves on when a stage ends: 2 after the gift, 3 after the lobby, 4 once the
// paint scene is open.
TEST_F(TutorialManagerTest, AFirstRunWalksEveryStageToTheEnd) {
    StartRun(0, 1);
    Switch(true);
    EXPECT_TRUE(TutorialContext::IsTutorialMode());
    EXPECT_EQ(lobbyAsked, 0) << "on the start screen the lobby simply starts in the tutorial";
    Frames(3);
    EXPECT_EQ(Step(), 1) << "the gift waits for the lobby";
    EXPECT_FALSE(StageObject("GiftTutorial"));

    Load(SceneLoader::kLobbyScene);
    EXPECT_TRUE(StageObject("GiftTutorial"));
    EXPECT_TRUE(log.Contains(engine::LogType::LOG, "Шаг 1."));
    // Two passes before the next frame count as one.
    Pass();
    Pass();
    Frames(1);
    EXPECT_EQ(Step(), 2);
    // Passing step 3 ends the gift stage, so step 4 already belongs to the lobby stage. Both play
    // in the lobby, hence no Load in between.
    for (int step : {3, 4}) {
        Pass();
        Frames(2);
        EXPECT_EQ(Step(), step);
    }
    EXPECT_FALSE(StageObject("GiftTutorial")) << "the gift goes with its stage";
    EXPECT_TRUE(StageObject("LobbyTutorial"));
    EXPECT_EQ(freezes, 1);
    EXPECT_EQ(Stored(), 2);

    Pass();
    Frames(2);
    EXPECT_EQ(Step(), 5);
    EXPECT_EQ(Stored(), 3);
    EXPECT_FALSE(StageObject("CatalogTutorial")) << "the page choice waits for the catalog";
    Load(SceneLoader::kCatalogScene);
    EXPECT_TRUE(StageObject("CatalogTutorial"));

    auto page = std::make_shared<ColoringPageConfig>();
    page->UniqueId = "3_animals";
    // The manager takes the page to store from this static selection, so it must be set before the
    // paint scene loads.
    engine::PaintCanvasView::SelectPage(page);
    Pass();
    Frames(2);
    // Until the paint scene opens the stored stage remains 3, so a restart at this point would
    // resume at the catalog and not at a coloring stage that has no page.
    EXPECT_EQ(Stored(), 3) << "the page is kept once its screen has opened";
    Load(SceneLoader::kPaintScene);
    EXPECT_EQ(Stored(), 4);
    EXPECT_EQ(Preferences::GetString(PrefsStorage::TUTORIAL_COLORING_PAGE_ID_KEY), "3_animals");
    EXPECT_TRUE(log.Contains(engine::LogType::LOG, "Saving page ID for tutorial: 3_animals"));
    Frames(1);
    EXPECT_EQ(Step(), 6);
    EXPECT_TRUE(StageObject("ColoringTutorial"));
    for (int step : {7, 8}) {
        Pass();
        Frames(2);
        EXPECT_EQ(Step(), step);
    }
    Pass();
    Frames(2);
    EXPECT_FALSE(TutorialContext::IsTutorialMode());
    EXPECT_TRUE(TutorialContext::isTutorialPassed());
    // A stored value of -1 marks a finished tutorial. The switch below no longer has an effect
    // because of it.
    EXPECT_EQ(Preferences::GetInt(PrefsStorage::TUTORIAL_KEY), -1);
    EXPECT_EQ(log.Count(engine::LogType::LOG, "TUTORIAL IS COMPLETE"), 1u);

    Switch(true);
    Load(SceneLoader::kLobbyScene);
    EXPECT_FALSE(TutorialContext::IsTutorialMode()) << "never again";
}

// Outside the start scene the switch only asks for the lobby. Tutorial mode begins when the lobby
// has loaded, so between the two it still reads false.
TEST_F(TutorialManagerTest, TheSwitchInAnotherSceneSendsTheChildToTheLobby) {
    StartRun(0, 1);
    Load(SceneLoader::kCatalogScene);
    Switch(false);
    EXPECT_EQ(lobbyAsked, 0) << "a switch that says no changes nothing";
    Switch(true);
    EXPECT_EQ(lobbyAsked, 1);
    EXPECT_FALSE(TutorialContext::IsTutorialMode());
    Load(SceneLoader::kLobbyScene);
    EXPECT_TRUE(TutorialContext::IsTutorialMode());
    Frames(1);
    EXPECT_EQ(Step(), 1);
    EXPECT_TRUE(StageObject("GiftTutorial"));
    Switch(true);
    EXPECT_EQ(lobbyAsked, 1) << "a tutorial that runs is not started again";
}

// Resumes at stage 3. Only frames named "animals" count and the first of them is let pass:
// "dinosaurs" and the first "animals" request nothing, the second "animals" requests the catalog,
// and a third adds no further request.
TEST_F(TutorialManagerTest, ARestartResumesTheCatalogOnTheSecondAnimalsFrame) {
    StartRun(1, 3);
    Messenger<std::string>::Broadcast(FRAME_EVENTS::FRAME_LOADED, std::string("dinosaurs"));
    Messenger<std::string>::Broadcast(FRAME_EVENTS::FRAME_LOADED, std::string("animals"));
    Frames(1);
    EXPECT_TRUE(catalogs.empty());
    Messenger<std::string>::Broadcast(FRAME_EVENTS::FRAME_LOADED, std::string("animals"));
    Frames(1);
    EXPECT_EQ(catalogs, std::vector<std::string>{"animals"});
    Messenger<std::string>::Broadcast(FRAME_EVENTS::FRAME_LOADED, std::string("animals"));
    Frames(1);
    EXPECT_EQ(catalogs.size(), 1u) << "the child is sent there once a run";
}

TEST_F(TutorialManagerTest, AColoringStageWithoutItsPageIsSaidAndGoesNowhere) {
    StartRun(1, 4);
    // Two "animals" frames are needed, since the second is the one that triggers the resume.
    for (int i = 0; i < 2; ++i) {
        Messenger<std::string>::Broadcast(FRAME_EVENTS::FRAME_LOADED, std::string("animals"));
        Frames(1);
    }
    EXPECT_TRUE(
        log.Contains(engine::LogType::ERROR, "Tutorial coloring page id is IsNullOrEmpty!!"));
    // The stage is not skipped: the count stays at 6, the first coloring step.
    EXPECT_EQ(Step(), 6);
}

// With no gift template, steps 1 to 3 are skipped together, so the run lands on step 4 with stage
// 2 stored.
TEST_F(TutorialManagerTest, AStageWithoutItsObjectIsPassedOverNotStuck) {
    engine::Templates::Unregister("GiftTutorial");
    StartRun(1, 1);
    Load(SceneLoader::kLobbyScene);
    Frames(3);
    EXPECT_TRUE(log.Contains(engine::LogType::ERROR,
                             "The tutorial's stage 1 has no stage object: it is passed over"));
    EXPECT_EQ(Step(), 4);
    EXPECT_EQ(Stored(), 2);
    EXPECT_TRUE(StageObject("LobbyTutorial"));
}

// Progress inside a stage is not stored. Step 7 is lost on leaving the paint scene, and coming
// back begins at step 6 while the stored stage stays 4.
TEST_F(TutorialManagerTest, LeavingAStagesSceneAndComingBackStartsTheStageAgain) {
    StartRun(1, 4, "3_animals");
    Load(SceneLoader::kPaintScene);
    Frames(1);
    Pass();
    Frames(2);
    ASSERT_EQ(Step(), 7);
    Load(SceneLoader::kLobbyScene);
    Frames(2);
    EXPECT_FALSE(StageObject("ColoringTutorial"));
    Load(SceneLoader::kPaintScene);
    Frames(1);
    EXPECT_EQ(Step(), 6) << "the page is asked again from the first of its steps";
    EXPECT_TRUE(StageObject("ColoringTutorial"));
    EXPECT_EQ(Stored(), 4);
}

TEST_F(TutorialManagerTest, TheInterfaceDumpTellsStageAndStep) {
    const TemporaryFolder folder;
    const std::string path = (folder.path() / "ui.json").string();
    auto tutorialMember = [&] {
        std::string error;
        EXPECT_TRUE(engine::UiDumpWriter::Write(path, error)) << error;
        // Indexing a non-const JSON object with an absent key gives null, so a dump without the
        // member reads as null here and doesn't throw.
        return nlohmann::json::parse(std::ifstream(path))["tutorial"];
    };
    StartRun(0, 1);
    EXPECT_TRUE(tutorialMember().is_null());
    Switch(true);
    Load(SceneLoader::kLobbyScene);
    EXPECT_EQ(tutorialMember(), (nlohmann::json{{"stage", 1}, {"step", 1}}));
}

TEST_F(TutorialManagerTest, StoredStatesOutOfRangeStartOver) {
    struct Case {
        int tutorial;
        int stage;
        bool kept;
    };
    // Stages 0 and 7 and tutorial value 3 are refused, and then both values fall back: the stage
    // to 1 and the tutorial to 0. Stage 5 is one past the last stage and is kept together with -1,
    // the finished state.
    const Case cases[] = {{1, 7, false}, {1, 0, false}, {3, 2, false}, {1, 4, true}, {-1, 5, true}};
    for (const Case& c : cases) {
        Preferences::SetInt(PrefsStorage::TUTORIAL_KEY, c.tutorial);
        Preferences::SetInt(PrefsStorage::TUTORIAL_STAGE_KEY, c.stage);
        auto* object = engine::GameObject::Create("Prefs");
        PrefsStorage* prefs = object->AddComponent<PrefsStorage>();
        EXPECT_EQ(prefs->GetTutorialStageID(), c.kept ? c.stage : 1)
            << c.tutorial << "/" << c.stage;
        EXPECT_EQ(Preferences::GetInt(PrefsStorage::TUTORIAL_KEY), c.kept ? c.tutorial : 0);
        // The frame lets the destruction take effect, so that the next case starts without the
        // previous storage object.
        engine::GameObject::Destroy(object);
        Frames(1);
    }
}

}  // namespace

}  // namespace game
