#pragma once
// A component that wants to know when the game goes online or offline.

namespace game {

class ISubscriber {
public:
    virtual ~ISubscriber() = default;
    virtual void SubscribeOnline() = 0;
    virtual void SubscribeOffline() = 0;
    // A connection error, not a closed link, took the game offline.
    virtual void SubscribeForcedOffline() { SubscribeOffline(); }
};

}  // namespace game
