/*
 * Runs the scene loader inside a small set of registered scenes and checks how messages turn into
 * scene changes. The start scene builds the loader together with its book storage, and the other
 * scenes are empty. A test calls Start(), broadcasts a SceneLoaderEvents request, then steps a
 * frame so that the load can finish. The messages sent along the way are collected in heard, while
 * the active scene and the static SceneLoader::Instance show where the loader stands.
 */
#include "game/scenes/SceneLoader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Templates.h"
#include "engine/ui/RectTransform.h"
#include "game/content/BookStorage.h"
#include "game/core/Messenger.h"
#include "game/core/MessengerInternal.h"
#include "game/events/CatalogEvents.h"
#include "game/events/SceneEvents.h"
#include "game/events/SceneLoaderEvents.h"
#include "support/LogCapture.h"

namespace game {

namespace {

using engine::GameObject;
using engine::LogType;

class SceneLoaderTest : public testing::Test {
protected:
    void SetUp() override {
        MessengerInternal::Reset();
        // A bare object takes the place of the real animation, so the tests can find it by name
        // without any animation data.
        engine::Templates::Register(
            "FirstLoadProbe", [](const nlohmann::json&, GameObject* parent) {
                return GameObject::Create<engine::RectTransform>("FirstLoadProbe", parent);
            });
        // The objects are made when the scene loads, not here, so a test can still change
        // withCanvas before it calls Start().
        app.scenes().Register(SceneLoader::kStartScene, "StartScene", [this](engine::Scene&) {
            if (withCanvas) {
                GameObject::Create<engine::RectTransform>("Canvas");
            }
            auto* object = GameObject::Create("SceneLoader");
            // The loader stays inactive until its prefab is set and the book storage sits beside
            // it, so both are there when it wakes.
            object->SetActive(false);
            auto* loader = object->AddComponent<SceneLoader>();
            loader->firstLoadAnimPrefab = engine::Template{"first_load", "FirstLoadProbe", {}};
            object->AddComponent<BookStorage>();
            object->SetActive(true);
        });
        for (auto [index, name] : {std::pair{SceneLoader::kLobbyScene, "LobbyScene"},
                                   std::pair{SceneLoader::kCatalogScene, "CatalogScene"},
                                   std::pair{SceneLoader::kPaintScene, "ColoringScene"}}) {
            // These scenes create nothing, so the loader the tests go on using after a change must
            // be the one from the start scene.
            app.scenes().Register(index, name, [](engine::Scene&) {});
        }
        Messenger<>::AddListener(SceneLoaderEvents::START_LOAD_SCENE,
                                 [this] { heard.push_back("START_LOAD_SCENE"); });
        Messenger<>::AddListener(SCENE_EVENTS::LOBBY_FIRST_LOADED,
                                 [this] { heard.push_back("LOBBY_FIRST_LOADED"); });
        Messenger<int32_t>::AddListener(
            CATALOG_EVENTS::INIT_SCROLL_CONTENT, [this](const int32_t& index) {
                heard.push_back("INIT_SCROLL_CONTENT " + std::to_string(index));
            });
    }
    void TearDown() override {
        // The scenes go first, so that their objects are taken down while the template and the
        // messenger are still in place.
        app.scenes().UnloadAll();
        engine::Templates::Unregister("FirstLoadProbe");
        MessengerInternal::Reset();
    }

    void Start() {
        // A failed ASSERT returns from Start() only, and the calling test goes on.
        ASSERT_TRUE(app.scenes().LoadScene(SceneLoader::kStartScene));
        app.Step(0.02);
        ASSERT_NE(SceneLoader::Instance, nullptr);
    }
    int Active() { return app.scenes().activeScene().buildIndex(); }

    engine::Application app;
    bool withCanvas = true;
    std::vector<std::string> heard;
};

TEST_F(SceneLoaderTest, TheLobbyIsAnnouncedOnlyOnTheFirstArrivalOfTheRun) {
    Start();
    EXPECT_TRUE(SceneLoader::IsStartLoadScene());
    Messenger<>::Broadcast(SceneLoaderEvents::LOAD_LOBBY);
    // The request only begins the load. It counts as in progress until the next step has brought
    // the new scene in.
    EXPECT_TRUE(SceneLoader::Instance->IsSceneLoadInProgress());
    app.Step(0.02);
    EXPECT_TRUE(SceneLoader::IsLobbyScene());
    EXPECT_FALSE(SceneLoader::Instance->IsSceneLoadInProgress());

    // Leaving for the paint scene makes the second lobby request a real arrival and not a reload
    // of the current scene.
    Messenger<>::Broadcast(SceneLoaderEvents::LOAD_PAINT);
    app.Step(0.02);
    EXPECT_TRUE(SceneLoader::IsPaintScene());
    Messenger<>::Broadcast(SceneLoaderEvents::LOAD_LOBBY);
    app.Step(0.02);
    EXPECT_EQ(Active(), SceneLoader::kLobbyScene);
    // START_LOAD_SCENE comes with each of the three loads, but LOBBY_FIRST_LOADED only with the
    // first, so the second lobby arrival adds nothing more.
    EXPECT_EQ(heard, (std::vector<std::string>{"START_LOAD_SCENE", "LOBBY_FIRST_LOADED",
                                               "START_LOAD_SCENE", "START_LOAD_SCENE"}));
}

TEST_F(SceneLoaderTest, ALoadAskedForDuringAnotherIsDropped) {
    Start();
    LogCapture log;
    Messenger<>::Broadcast(SceneLoaderEvents::LOAD_PAINT);
    // No step lies between the two requests, so the second meets a load under way. It is not
    // queued: the paint scene wins, and START_LOAD_SCENE is heard just once.
    Messenger<>::Broadcast(SceneLoaderEvents::LOAD_LOBBY);
    app.Step(0.02);
    EXPECT_TRUE(SceneLoader::IsPaintScene());
    EXPECT_TRUE(log.Contains(LogType::WARNING,
                             "A scene load is in progress; the load of scene 1 is dropped."));
    EXPECT_EQ(heard, (std::vector<std::string>{"START_LOAD_SCENE"}));
}

TEST_F(SceneLoaderTest, TheCatalogIsToldWhichBookToShowOnceItHasBuiltItself) {
    Start();
    BookStorage::Instance->CurrIndexBook = 5;
    Messenger<>::Broadcast(SceneLoaderEvents::RETURN_TO_CATALOG);
    app.Step(0.02);
    EXPECT_TRUE(SceneLoader::IsCatalogScene());
    // Arriving in the catalog scene is not enough. The index is sent when the catalog reports
    // CATALOGUE_INIT, and the repeated report below must send nothing.
    Messenger<>::Broadcast(CATALOG_EVENTS::CATALOGUE_INIT);
    Messenger<>::Broadcast(CATALOG_EVENTS::CATALOGUE_INIT);
    EXPECT_EQ(heard, (std::vector<std::string>{"START_LOAD_SCENE", "INIT_SCROLL_CONTENT 5"}))
        << "the catalog is told once per arrival";
}

TEST_F(SceneLoaderTest, TheFirstLoadAnimationStandsOnTheCanvasAndGoesWithTheLoader) {
    Start();
    GameObject* anim = GameObject::Find("FirstLoadProbe");
    ASSERT_NE(anim, nullptr);
    EXPECT_EQ(anim->transform().parent(), &GameObject::Find("Canvas")->transform());
    GameObject::Destroy(SceneLoader::Instance->gameObject());
    // The step lets the destruction take effect before the look-ups. The animation hangs under the
    // canvas and not under the loader, so it goes only because the loader takes it along.
    app.Step(0.02);
    EXPECT_EQ(SceneLoader::Instance, nullptr);
    EXPECT_EQ(GameObject::Find("FirstLoadProbe"), nullptr);
}

TEST_F(SceneLoaderTest, WithoutACanvasThereIsNoFirstLoadAnimation) {
    // This must be set before Start(), since the scene callback reads it during the load.
    withCanvas = false;
    LogCapture log;
    Start();
    EXPECT_TRUE(log.Contains(LogType::ERROR, "Canvas not found!"));
    EXPECT_EQ(GameObject::Find("FirstLoadProbe"), nullptr);
    // With no animation made, starting it must simply do nothing. The check is that the call
    // returns.
    SceneLoader::Instance->StartLoadAnim();
}

}  // namespace

}  // namespace game
