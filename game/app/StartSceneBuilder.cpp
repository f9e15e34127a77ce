#include "game/app/StartSceneBuilder.h"

#include "engine/core/GameObject.h"
#include "game/app/StartScreenBuilder.h"
#include "game/core/CoroutineRunner.h"
#include "game/core/GameCoroutineRunner.h"
#include "game/core/QueueCoroutineManager.h"
#include "game/net/Connection.h"
#include "game/net/DevelopmentManager.h"
#include "game/net/InternetChecker.h"
#include "game/net/LoginScript.h"
#include "game/net/SubscribeContext.h"
#include "game/stats/GameTrackerManager.h"
#include "game/stats/StatInfoController.h"
#include "game/storage/PrefsStorage.h"

namespace {

// Objects are assembled inactive and then activated, so that each component wakes with its
// scene values and its sibling components in place.
template <class T>
T* Service(const char* name) {
    auto* object = engine::GameObject::Create(name);
    object->SetActive(false);
    return object->AddComponent<T>();
}

}  // namespace

void StartSceneBuilder::Build(engine::Scene&, const StartSceneData& data) {
    auto* queues = engine::GameObject::Create("QueueCoroutineManager");
    queues->SetActive(false);
    queues->AddComponent<CoroutineRunner>();
    queues->AddComponent<GameCoroutineRunner>();
    queues->AddComponent<QueueCoroutineManager>();
    queues->SetActive(true);

    Service<PrefsStorage>("PrefsStorage")->gameObject()->SetActive(true);
    Service<GameTrackerManager>("GameTrackerManager")->gameObject()->SetActive(true);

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

    Service<SubscribeContext>("SubscribeContext")->gameObject()->SetActive(true);
    Service<DevelopmentManager>("DevelopmentManager")->gameObject()->SetActive(true);
    Service<StatInfoController>("StatInfoController")->gameObject()->SetActive(true);

    auto* login = Service<LoginScript>("LoginScript");
    login->testVersion = data.testVersion;
    login->gameObject()->SetActive(true);

    StartScreenBuilder::Build();
}
