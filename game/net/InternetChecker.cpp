/*
 * Tracks two separate facts: whether a web probe succeeds and whether the game server link is up.
 * A routine repeats the probe, while connection events set the server state. Awake claims the
 * single instance and starts both, and Start adds a restart of the probe on each scene load.
 */
#include "game/net/InternetChecker.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RoutineWait.h"
#include "engine/net/WebRequest.h"
#include "game/core/Messenger.h"
#include "game/events/ConnectionEvent.h"

namespace game {

void InternetChecker::Awake() {
    if (Instance) {
        return;
    }
    Instance = this;
    availableInternet = true;
    RestartProbe();
    engine::GameObject* owner = gameObject();
    Messenger<>::AddListener(
        CONNECTION_EVENT::CONNECTION_OPEN,
        Messenger<>::Handler::Bind(this, &InternetChecker::OnServerConnectionOpen), owner);
    Messenger<>::AddListener(
        CONNECTION_EVENT::CONNECTION_CLOSED,
        Messenger<>::Handler::Bind(this, &InternetChecker::OnServerConnectionClosed), owner);
    Messenger<std::string>::AddListener(
        CONNECTION_EVENT::CONNECTION_ERROR,
        Messenger<std::string>::Handler::Bind(this, &InternetChecker::OnConnEror), owner);
    engine::GameObject::DontDestroyOnLoad(owner);
}

void InternetChecker::Start() {
    if (Instance != this) {
        return;
    }
    sceneLoadedListener_ = engine::Application::Instance()->scenes().AddSceneLoadedListener(
        [this](engine::Scene&) { RestartProbe(); });
}

void InternetChecker::OnDestroy() {
    if (Instance != this) {
        return;
    }
    // Zero means that no listener was registered, as when the component goes before Start has run.
    if (sceneLoadedListener_) {
        engine::Application::Instance()->scenes().RemoveSceneLoadedListener(sceneLoadedListener_);
    }
    Instance = nullptr;
}

void InternetChecker::RestartProbe() {
    // The old loop is stopped first, so only one runs at a time. The new one probes immediately
    // instead of sitting out the remaining pause.
    StopRoutine(probe_);
    probe_ = StartRoutine(ProbeLoop(this));
}

engine::Routine InternetChecker::ProbeLoop(InternetChecker* self) {
    while (true) {
        std::shared_ptr<engine::WebRequest> request;
        // A request that cannot even be created counts as no internet, and the loop goes on.
        try {
            request = engine::WebRequest::Get(self->probeUrl);
        } catch (const std::exception& error) {
            engine::Log::Error(error.what());
        }
        if (request) {
            co_await request->Wait();
            self->availableInternet = request->result() == engine::WebRequest::Result::SUCCESS;
        } else {
            self->availableInternet = false;
        }
        // The pause starts after the result: a reply that takes 2 seconds makes the next probe
        // start 7 seconds after the last.
        co_await engine::WaitSeconds(kProbeInterval);
    }
}

bool InternetChecker::IsInternetAndServerReachable() const {
    // An unknown server state counts as unreachable, so this stays false until the first
    // CONNECTION_OPEN.
    return availableInternet && availableServer.value_or(false);
}

void InternetChecker::OnServerConnectionOpen() {
    availableServer = true;
}

void InternetChecker::OnServerConnectionClosed() {
    availableServer = false;
}

void InternetChecker::OnConnEror(const std::string&) {
    // Set before the hook runs, so that code called from it already sees the server as
    // unreachable.
    availableServer = false;
    if (forcedOffline) {
        forcedOffline();
    }
    engine::Log::Warning("Conn was throw error! Conn close, server not avalible!");
}

}  // namespace game
