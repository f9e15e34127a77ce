/*
 * Relays the opening, the closing and the forced offline state of the connection to the
 * ISubscriber components collected in Awake. Each relay ends by recording the state in
 * isSubscribedToOnlineListeners. The watcher routine reads that flag and broadcasts
 * CREATE_CONNECTION while it is not true and the internet is available.
 */
#include "game/net/SubscribeContext.h"

#include "engine/core/RoutineScheduler.h"
#include "engine/core/RoutineWait.h"
#include "game/core/Messenger.h"
#include "game/events/ConnectionEvent.h"
#include "game/net/InternetChecker.h"

namespace game {

void SubscribeContext::Awake() {
    if (Instance) {
        return;
    }
    Instance = this;
    // The hook captures nothing and looks Instance up when called, so a call after OnDestroy does
    // nothing.
    InternetChecker::forcedOffline = [] {
        if (Instance) {
            Instance->ForcedSetToOffline();
        }
    };
    engine::GameObject* owner = gameObject();
    Messenger<>::AddListener(CONNECTION_EVENT::CONNECTION_OPEN,
                             Messenger<>::Handler::Bind(this, &SubscribeContext::OnConnectionOpen),
                             owner);
    Messenger<>::AddListener(
        CONNECTION_EVENT::CONNECTION_CLOSED,
        Messenger<>::Handler::Bind(this, &SubscribeContext::OnConnectionClosed), owner);
    for (auto& object : subscribersGO) {
        if (!object) {
            continue;
        }
        // Collected once: a subscriber component added to these objects later is not notified. The
        // Ref shows whether the component still exists, and the raw interface pointer is used only
        // after that test.
        for (engine::Component* component : object->GetComponents<engine::Component>()) {
            if (auto* subscriber = dynamic_cast<ISubscriber*>(component)) {
                subscribers.push_back({component, subscriber});
            }
        }
    }
    if (!watcher_ || !engine::RoutineScheduler::Current()->IsRunning(watcher_)) {
        watcher_ = StartRoutine(Watcher(this));
    }
    engine::GameObject::DontDestroyOnLoad(owner);
}

void SubscribeContext::OnDestroy() {
    // A duplicate that left Awake early must not clear the pointer to the active instance.
    if (Instance == this) {
        Instance = nullptr;
    }
}

template <class F>
void SubscribeContext::ForEachSubscriber(F call) {
    // A subscriber destroyed meanwhile is skipped.
    auto current = subscribers;
    // Iterates over a copy, so a change to the subscribers list during a call cannot invalidate
    // the loop.
    for (auto& entry : current) {
        if (entry.component) {
            call(*entry.subscriber);
        }
    }
}

void SubscribeContext::OnConnectionOpen() {
    ForEachSubscriber([](ISubscriber& s) { s.SubscribeOnline(); });
    isSubscribedToOnlineListeners = true;
}

void SubscribeContext::OnConnectionClosed() {
    ForEachSubscriber([](ISubscriber& s) { s.SubscribeOffline(); });
    isSubscribedToOnlineListeners = false;
}

void SubscribeContext::ForcedSetToOffline() {
    ForEachSubscriber([](ISubscriber& s) { s.SubscribeForcedOffline(); });
    isSubscribedToOnlineListeners = false;
}

engine::Routine SubscribeContext::Watcher(SubscribeContext* self) {
    // No request goes out until the checker has settled on a server; the five second rhythm starts
    // after that.
    co_await engine::WaitUntil([] {
        return InternetChecker::Instance && InternetChecker::Instance->availableServer.has_value();
    });
    while (true) {
        co_await engine::WaitSeconds(kWatchInterval);
        // The flag is an optional, and an empty one also differs from true. The watcher therefore
        // asks for a connection before the first opening too, not only after a loss.
        if (self->isSubscribedToOnlineListeners != true && InternetChecker::Instance &&
            InternetChecker::Instance->availableInternet) {
            Messenger<>::Broadcast(CONNECTION_EVENT::CREATE_CONNECTION);
        }
    }
}

}  // namespace game
