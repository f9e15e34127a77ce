#include "game/app/StartSceneBuilder.h"

#include "engine/core/GameObject.h"
#include "game/app/CatalogTutorialBuilder.h"
#include "game/app/ColoringTutorialBuilder.h"
#include "game/app/GiftTutorialBuilder.h"
#include "game/app/HelperBuilder.h"
#include "game/app/LobbyTutorialBuilder.h"
#include "game/app/PopupTemplates.h"
#include "game/app/StartScreenBuilder.h"
#include "game/app/TutorialHandBuilder.h"
#include "game/app/UpdateButtonBuilder.h"
#include "game/audio/PackageSounds.h"
#include "game/coloring/PaletteStorage.h"
#include "game/content/AnimationStorage.h"
#include "game/content/AssetBundleManager.h"
#include "game/content/AudioManager.h"
#include "game/content/BookStorage.h"
#include "game/content/ConfigStorage.h"
#include "game/content/FrameCache.h"
#include "game/content/PrefabsManager.h"
#include "game/content/SpritesArrayManager.h"
#include "game/content/SpritesManager.h"
#include "game/content/TextureManager.h"
#include "game/core/CoroutineRunner.h"
#include "game/core/GameCoroutineRunner.h"
#include "game/core/QueueCoroutineManager.h"
#include "game/device/DebugLoggerScript.h"
#include "game/device/PushManager.h"
#include "game/net/Connection.h"
#include "game/net/DevelopmentManager.h"
#include "game/net/InternetChecker.h"
#include "game/net/ItemBuffer.h"
#include "game/net/LoginScript.h"
#include "game/net/SubscribeContext.h"
#include "game/popups/PopupManager.h"
#include "game/popups/PopupManagerLight.h"
#include "game/popups/PopupsInfoStorage.h"
#include "game/scenes/FirstLoadAnimation.h"
#include "game/scenes/SceneLoader.h"
#include "game/screen/ResolutionsController.h"
#include "game/stats/GameTrackerManager.h"
#include "game/stats/StatInfoController.h"
#include "game/storage/PrefsStorage.h"
#include "game/tutorial/TutorialManager.h"
#include "game/ui/UiLayout.h"

namespace game {

namespace {

// Objects are assembled inactive and then activated, so that each component wakes with its
// scene values and its sibling components in place.
template <class T>
T* Service(const char* name) {
    // The returned component sits on an inactive object; the caller must set its fields and then
    // activate the object, or the service stays asleep.
    auto* object = engine::GameObject::Create(name);
    object->SetActive(false);
    return object->AddComponent<T>();
}

}  // namespace

void StartSceneBuilder::SetItemBufferHooks() {
    ItemBuffer::hooks = {
        .isPackagedBook = &ConfigStorage::IsPackagedBook,
        .localBundleUrl = [](const std::string& bookName) -> std::optional<std::string> {
            if (!ConfigStorage::Instance) {
                return std::nullopt;
            }
            return ConfigStorage::Instance->GetBookAssetBundleUrl(bookName);
        },
        .resolutionSuffix = [] { return ResolutionsController::GetCurrResolutionSufixName(); },
    };
}

void StartSceneBuilder::Build(engine::Scene&, const StartSceneData& data) {
    SetItemBufferHooks();
    // First, so that the troubleshooting file has the whole run.
    Service<DebugLoggerScript>("DebugLoggerScript")->gameObject()->SetActive(true);
    auto* queues = engine::GameObject::Create("QueueCoroutineManager");
    queues->SetActive(false);
    queues->AddComponent<CoroutineRunner>();
    queues->AddComponent<GameCoroutineRunner>();
    queues->AddComponent<QueueCoroutineManager>();
    queues->SetActive(true);

    Service<PrefsStorage>("PrefsStorage")->gameObject()->SetActive(true);
    Service<GameTrackerManager>("GameTrackerManager")->gameObject()->SetActive(true);
    // Until the server says otherwise: when a grown-up opens the parents' page, or after a few
    // pictures.
    auto* push = Service<PushManager>("PushManager");
    push->pushInParentsPage = true;
    push->pushInColoringEntriesCount = true;
    push->coloringEntriesCountToInitPush = 5;
    push->gameObject()->SetActive(true);

    auto* connection = Service<Connection>("Connection");
    const ConnectionSettings& c = data.connection;
    connection->Server = c.Server;
    connection->ConnectionType = c.ConnectionType;
    connection->serverIp = c.serverIp;
    connection->serverPort = c.serverPort;
    connection->ipList = c.ipList;
    connection->pingServer = c.pingServer;
    connection->pingServerDelay = c.pingServerDelay;
    connection->responseServerTimeOut = c.responseServerTimeOut;
    connection->socketTimeOut = c.socketTimeOut;
    connection->gameObject()->SetActive(true);

    auto* checker = Service<InternetChecker>("InternetChecker");
    checker->probeUrl = data.probeUrl;
    checker->gameObject()->SetActive(true);

    // The book configuration and the books follow the online state, so SubscribeContext must
    // find them when it wakes.
    auto* content = engine::GameObject::Create("Content");
    content->SetActive(false);
    content->AddComponent<AssetBundleManager>();
    content->AddComponent<SpritesManager>();
    content->AddComponent<TextureManager>();
    content->AddComponent<AudioManager>();
    content->AddComponent<PrefabsManager>();
    content->AddComponent<SpritesArrayManager>();
    content->AddComponent<ConfigStorage>();
    content->AddComponent<BookStorage>();
    content->AddComponent<FrameCache>();
    content->AddComponent<AnimationStorage>();
    content->SetActive(true);

    auto* subscribe = Service<SubscribeContext>("SubscribeContext");
    subscribe->subscribersGO.push_back(content);
    subscribe->gameObject()->SetActive(true);
    Service<DevelopmentManager>("DevelopmentManager")->gameObject()->SetActive(true);
    Service<StatInfoController>("StatInfoController")->gameObject()->SetActive(true);
    Service<PaletteStorage>("PaletteStorage")->gameObject()->SetActive(true);

    auto* login = Service<LoginScript>("LoginScript");
    login->testVersion = data.testVersion;
    login->gameObject()->SetActive(true);

    engine::GameObject* screen = StartScreenBuilder::Build();

    // After the start screen, whose canvas gets the first popups: an update that must be made
    // asks its age gate there, since no book loads then.
    auto* popups = engine::GameObject::Create("PopupManager");
    popups->SetActive(false);
    popups->AddComponent<PopupsInfoStorage>()->popupsInfoList = PopupTemplates::DefaultPriorities();
    popups->AddComponent<PopupManager>();
    popups->AddComponent<PopupManagerLight>()->popups = PopupTemplates::Register();
    popups->SetActive(true);
    // After the popups: each scene's helper goes over what the canvas holds when it loads.
    HelperBuilder::BuildServices();
    GiftTutorialBuilder::RegisterTemplate();
    LobbyTutorialBuilder::RegisterTemplate();
    CatalogTutorialBuilder::RegisterTemplate();
    ColoringTutorialBuilder::RegisterTemplate();
    auto* tutorial = Service<TutorialManager>("TutorialManager");
    tutorial->giftTemplate = GiftTutorialBuilder::Template();
    tutorial->lobbyTutorialTemplate = LobbyTutorialBuilder::Template();
    tutorial->catalogTutorialTemplate = CatalogTutorialBuilder::Template();
    tutorial->coloringTutorialTemplate = ColoringTutorialBuilder::Template();
    tutorial->forceTutorialEnable = data.forceTutorialEnable;
    tutorial->stageAnimations = {GiftTutorialBuilder::kAnimation, TutorialHandBuilder::kAnimation};
    tutorial->gameObject()->SetActive(true);

    // Made after the start screen, whose canvas it looks for when it wakes.
    FirstLoadAnimation::RegisterTemplate();
    auto* loader = Service<SceneLoader>("SceneLoader");
    loader->firstLoadAnimPrefab =
        engine::Template{FirstLoadAnimation::kAnimation, FirstLoadAnimation::kTemplateBuilder, {}};
    loader->bgMusic = PackageSounds::Load("music_lobby");
    loader->openCatalog = PackageSounds::Load("open_catalog");
    loader->returnToLobby = PackageSounds::Load("return_to_lobby");
    loader->gameObject()->SetActive(true);
    // A version that must be updated loads no books: the start screen is where the button is,
    // over the loading animation the loader has just put there, below the title.
    UpdateButtonBuilder::Build(UiLayout::Stretched("UpdateLayer", screen),
                               StartScreenBuilder::kReferenceResolution.y, 1000);
    content->GetComponent<FrameCache>()->onAllWaitingFramesSet = [] {
        if (SceneLoader::Instance) {
            SceneLoader::Instance->StartLoadAnim();
        }
    };
}

}  // namespace game
