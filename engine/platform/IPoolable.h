#pragma once
// Implemented by a component that wants to hear when the object pool hands out or takes back
// the object it sits on, so that a reused copy starts fresh.

namespace engine {

class IPoolable {
public:
    virtual ~IPoolable() = default;

    // The copy is under its new parent, with a reset transform, and active.
    virtual void OnSpawn() {}
    // The copy is still active under its parent; next it is deactivated and put back.
    virtual void OnDespawn() {}
};

}  // namespace engine
