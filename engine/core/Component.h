#pragma once
// A behaviour attached to a scene object. The lifecycle calls arrive only while the object is
// active in the hierarchy: Awake once, OnEnable, Start before the first Update, Update and
// LateUpdate every frame, OnDisable, and OnDestroy when the component goes away (also for one
// that never woke, so that whatever it registered can always be undone).

#include <string>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/RoutineHandle.h"

namespace engine {

class GameObject;
class Transform;

class Component : public Object {
public:
    ~Component() override;

    GameObject* gameObject() const { return gameObject_; }
    Transform& transform() const;
    const std::string& name() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const;

    // Runs the routine's first step now. A host that is not active and enabled in the
    // hierarchy cannot start routines: the error is logged and the routine dropped.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

protected:
    Component() = default;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // The window was minimised (true) or restored (false).
    virtual void OnApplicationPause(bool /*paused*/) {}
    // The frame loop has ended; the scenes still exist.
    virtual void OnApplicationQuit() {}

    void ScheduleDestroy() override;

private:
    friend class GameObject;
    friend class Application;

    void DeliverAwake();
    void DeliverEnable();
    void DeliverDisable();
    void DeliverStart();
    void DeliverUpdate() { Update(); }
    void DeliverLateUpdate() { LateUpdate(); }

    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool enableDelivered_ = false;
    bool started_ = false;
    bool destroyQueued_ = false;
    bool destroyPending_ = false;
    bool destroyDelivered_ = false;
    int liveIndex_ = -1;
};

}  // namespace engine

// GetComponent needs the whole GameObject; it is defined there.
#include "engine/core/GameObject.h"
