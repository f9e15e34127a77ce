#pragma once
// Tells the configured subscribers when the game goes online or offline, and keeps asking for
// a connection every 5 seconds while the game is offline but the internet answers.

#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/RoutineHandle.h"
#include "game/net/ISubscriber.h"

namespace game {

class SubscribeContext : public engine::Component {
public:
    static inline SubscribeContext* Instance = nullptr;
    static constexpr double kWatchInterval = 5;

    // Set with the scene, before the object wakes.
    std::vector<engine::Ref<engine::GameObject>> subscribersGO;
    std::optional<bool> isSubscribedToOnlineListeners;

    void ForcedSetToOffline();
    void OnConnectionOpen();
    void OnConnectionClosed();
    size_t subscriberCount() const { return subscribers.size(); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    struct Subscriber {
        engine::Ref<engine::Component> component;
        ISubscriber* subscriber;
    };
    template <class F>
    void ForEachSubscriber(F call);
    static engine::Routine Watcher(SubscribeContext* self);

    std::vector<Subscriber> subscribers;
    engine::RoutineHandle watcher_;
};

}  // namespace game
