/*
 * Maps scene requests from the bus to build indices and lets one load run at a time. Each request
 * method does its own bookkeeping and then goes through LoadScene, which raises
 * sceneLoadInProgress; OnSceneLoaded lowers it when the engine reports the scene. Catalog requests
 * also leave a one-shot listener that sends the scroll position once the catalog says it is
 * initialised. The object survives scene changes, so this state carries over from one scene to the
 * next.
 */
#include "game/scenes/SceneLoader.h"

#include <algorithm>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/Templates.h"
#include "engine/paint/PaintCanvasView.h"
#include "game/audio/AudioScript.h"
#include "game/content/BookStorage.h"
#include "game/content/ConfigStorage.h"
#include "game/core/Messenger.h"
#include "game/events/CatalogEvents.h"
#include "game/events/SceneEvents.h"
#include "game/events/SceneLoaderEvents.h"
#include "game/scenes/FirstLoadAnimation.h"
#include "game/stats/GameTrackerManager.h"
#include "game/stats/StatInfoController.h"

namespace game {

namespace {

using NoArgHandler = Messenger<>::Handler;

int ActiveBuildIndex() {
    engine::Application* app = engine::Application::Instance();
    // Without an application the result is -1, which matches none of the scene constants, so every
    // Is...Scene check answers false.
    return app ? app->scenes().activeScene().buildIndex() : -1;
}

}  // namespace

void SceneLoader::Awake() {
    // A second loader stops here before it registers anything, so each bus request is answered
    // once, by the first.
    if (Instance) {
        return;
    }
    Instance = this;
    if (engine::GameObject* found = engine::GameObject::Find("Canvas")) {
        canvas = found->GetComponent<engine::RectTransform>();
        if (firstLoadAnimPrefab) {
            // The animation is made as a child of the canvas, so without a canvas there is none,
            // and StartLoadAnim then does nothing.
            if (engine::GameObject* anim =
                    engine::Templates::Instantiate(*firstLoadAnimPrefab, found)) {
                firstLoadAnimObject_ = anim;
                firstLoadAnim = anim->GetComponent<engine::Animator>();
            }
        }
    } else {
        engine::Log::Error("Canvas not found!");
    }
    firstLoadLobby = true;
    if (engine::Application* app = engine::Application::Instance()) {
        sceneLoadedListener_ = app->scenes().AddSceneLoadedListener(
            [this](engine::Scene& scene) { OnSceneLoaded(scene); });
    }
    // The loader has to outlive the scene it leaves: OnSceneLoaded must still run on it to clear
    // sceneLoadInProgress.
    engine::GameObject::DontDestroyOnLoad(gameObject());

    engine::GameObject* owner = gameObject();
    Messenger<>::AddListener(SceneLoaderEvents::LOAD_LOBBY,
                             NoArgHandler::Bind(this, &SceneLoader::LoadLobby), owner);
    Messenger<>::AddListener(SceneLoaderEvents::LOAD_PAINT,
                             NoArgHandler::Bind(this, &SceneLoader::LoadPaint), owner);
    Messenger<std::string>::AddListener(
        SceneLoaderEvents::LOAD_CATALOG,
        Messenger<std::string>::Handler::Bind(this, &SceneLoader::LoadCatalogue), owner);
    Messenger<>::AddListener(SceneLoaderEvents::RETURN_TO_CATALOG,
                             NoArgHandler::Bind(this, &SceneLoader::ReturnToCatalog), owner);
}

void SceneLoader::OnDestroy() {
    // A duplicate that left Awake early has nothing to undo and must not clear the Instance that
    // belongs to the working loader.
    if (Instance != this) {
        return;
    }
    if (engine::GameObject* anim = firstLoadAnimObject_.Get()) {
        engine::GameObject::Destroy(anim);
    }
    if (engine::Application* app = engine::Application::Instance(); app && sceneLoadedListener_) {
        // The listener's lambda captures this, so it must be gone before the object is.
        app->scenes().RemoveSceneLoadedListener(sceneLoadedListener_);
    }
    // This listener was added without an owner object, so it is taken out by hand if a catalog was
    // requested but has not yet initialised.
    if (listensForCatalogInit_) {
        Messenger<>::RemoveListener(CATALOG_EVENTS::CATALOGUE_INIT,
                                    NoArgHandler::Bind(this, &SceneLoader::OnCatalogInited));
    }
    Instance = nullptr;
}

void SceneLoader::LoadScene(int index) {
    engine::Application* app = engine::Application::Instance();
    if (!app) {
        return;
    }
    if (sceneLoadInProgress) {
        engine::Log::Warning("A scene load is in progress; the load of scene " +
                             std::to_string(index) + " is dropped.");
        return;
    }
    // Raised before the broadcast, so that a START_LOAD_SCENE listener asking for another scene is
    // turned away instead of starting a nested load.
    sceneLoadInProgress = true;
    Messenger<>::Broadcast(SceneLoaderEvents::START_LOAD_SCENE);
    if (!app->scenes().LoadScene(index)) {
        // When the engine refuses the load, the flag is lowered here; left up, it would make every
        // later request be dropped.
        sceneLoadInProgress = false;
    }
}

void SceneLoader::OnSceneLoaded(engine::Scene& scene) {
    // Music that is already playing is left alone, so it runs on across scene changes instead of
    // starting over.
    if (AudioScript* audio = AudioScript::Instance;
        bgMusic && audio && !audio->IsPlayingBgMusic() && !audio->IsMute()) {
        audio->PlayBgLoop(bgMusic);
    }
    if (scene.buildIndex() == kLobbyScene && firstLoadLobby) {
        // Sent once per loader. Listeners still see firstLoadLobby as true, and since
        // sceneLoadInProgress is lowered only at the end, a load they ask for during a load begun
        // by LoadScene is dropped.
        Messenger<>::Broadcast(SCENE_EVENTS::LOBBY_FIRST_LOADED);
        firstLoadLobby = false;
    }
    sceneLoadInProgress = false;
}

void SceneLoader::LoadLobby() {
    if (StatInfoController* stats = StatInfoController::Instance) {
        // Read before LoadScene, because the arrival of the lobby clears firstLoadLobby: the first
        // visit is recorded as watched, later ones as a return.
        if (firstLoadLobby) {
            stats->AddUserAction(USER_STAT_ACTION::MAIN_LOBBY_WATCHED);
            stats->AddAmplitudeEvent(AMPLITUDE_EVENT_TYPE::DISPLAYED_MAIN_LOBBY);
        } else {
            stats->AddUserAction(USER_STAT_ACTION::TO_LOBBY);
        }
    }
    PlayEffect(returnToLobby);
    LoadScene(kLobbyScene);
}

void SceneLoader::LoadCatalogue(const std::string& bookKey) {
    // Subscribed before the load starts, so that the catalog's CATALOGUE_INIT cannot come before
    // there is a listener for it.
    ListenForCatalogInit();
    if (BookStorage* books = BookStorage::Instance; books && ConfigStorage::Instance) {
        // The index counts among the open books only: with open books a, b, c the key c gives 2,
        // and a key that is not among them gives -1.
        const std::vector<std::string> names = ConfigStorage::Instance->GetOpenBookNames();
        const auto found = std::find(names.begin(), names.end(), bookKey);
        books->CurrIndexBook =
            found == names.end() ? -1 : static_cast<int32_t>(found - names.begin());
    }
    PlayEffect(openCatalog);
    if (GameTrackerManager::Instance) {
        GameTrackerManager::Instance->IncrementCatalogEntriesCount();
    }
    LoadScene(kCatalogScene);
}

void SceneLoader::ReturnToCatalog() {
    if (StatInfoController::Instance) {
        StatInfoController::Instance->AddUserAction(USER_STAT_ACTION::TO_CATALOG_INSIDE);
    }
    ListenForCatalogInit();
    LoadScene(kCatalogScene);
}

void SceneLoader::LoadPaint() {
    // The page is read and decoded on a worker, and the coloring screen comes once it is ready,
    // so that it shows with its page in its first frame.
    engine::PaintCanvasView::PrepareSelectedPage([self = engine::Ref<SceneLoader>(this)] {
        SceneLoader* loader = self.Get();
        if (!loader) {
            return;
        }
        loader->LoadScene(kPaintScene);
        if (GameTrackerManager::Instance) {
            GameTrackerManager::Instance->IncrementColoringEntriesCount();
        }
    });
}

void SceneLoader::StartLoadAnim() {
    engine::GameObject* anim = firstLoadAnimObject_.Get();
    if (!anim) {
        return;
    }
    // Its controller may still be on its way from the bundle; the animation keeps the LOAD.
    if (auto* first = anim->GetComponent<FirstLoadAnimation>()) {
        first->Load();
    } else if (firstLoadAnim) {
        firstLoadAnim->SetTrigger(FirstLoadAnimation::kLoadTrigger);
    }
}

void SceneLoader::ListenForCatalogInit() {
    // Two catalog requests before the catalog initialises share one listener, so the scroll
    // position is sent once.
    if (listensForCatalogInit_) {
        return;
    }
    listensForCatalogInit_ = true;
    Messenger<>::AddListener(CATALOG_EVENTS::CATALOGUE_INIT,
                             NoArgHandler::Bind(this, &SceneLoader::OnCatalogInited));
}

void SceneLoader::OnCatalogInited() {
    // The flag and the listener are cleared before the broadcast, so a catalog request made in
    // answer to it can subscribe again.
    listensForCatalogInit_ = false;
    Messenger<>::RemoveListener(CATALOG_EVENTS::CATALOGUE_INIT,
                                NoArgHandler::Bind(this, &SceneLoader::OnCatalogInited));
    Messenger<int32_t>::Broadcast(CATALOG_EVENTS::INIT_SCROLL_CONTENT,
                                  BookStorage::Instance ? BookStorage::Instance->CurrIndexBook : 0);
}

void SceneLoader::PlayEffect(const std::shared_ptr<engine::AudioClip>& clip) const {
    if (clip && AudioScript::Instance) {
        AudioScript::Instance->PlaySound(clip);
    }
}

bool SceneLoader::IsStartLoadScene() {
    return ActiveBuildIndex() == kStartScene;
}

bool SceneLoader::IsLobbyScene() {
    return ActiveBuildIndex() == kLobbyScene;
}

bool SceneLoader::IsCatalogScene() {
    return ActiveBuildIndex() == kCatalogScene;
}

bool SceneLoader::IsPaintScene() {
    return ActiveBuildIndex() == kPaintScene;
}

}  // namespace game
