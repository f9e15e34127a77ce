/*
 * Turns changes of a component's enabled flag and of its object's active state into paired
 * lifecycle calls, and ties its routines to the current application. The Deliver methods here
 * guard themselves with flags, so GameObject can call them without tracking what was already sent.
 * Delivering enable also puts the component on the application's live list, from which Start and
 * the updates are driven. gameObject_ is still null inside a constructor, so the methods that use
 * it must wait until the component is attached.
 */
#include "engine/core/Component.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace engine {

Component::~Component() {
    if (auto* app = Application::Instance()) {
        app->Unregister(this);
        app->routines().StopAll(this);
    }
}

Transform& Component::transform() const {
    return gameObject_->transform();
}

const std::string& Component::name() const {
    return gameObject_->name();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) {
        return;
    }
    enabled_ = enabled;
    // On an inactive object just the flag changes; GameObject::Activate delivers the enable later
    // if the flag is still set.
    if (!gameObject_->activeInHierarchy() || destroyPending_) {
        return;
    }
    if (enabled) {
        DeliverEnable();
    } else {
        DeliverDisable();
    }
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroyPending_ && gameObject_->activeInHierarchy();
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!gameObject_->activeInHierarchy() || destroyPending_) {
        Log::Error("Coroutine couldn't be started because the game object '" + gameObject_->name() +
                   "' is inactive!");
        return {};
    }
    return Application::Instance()->routines().Start(this, id(), std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) {
    if (handle) {
        Application::Instance()->routines().Stop(handle);
    }
}

void Component::StopAllRoutines() {
    Application::Instance()->routines().StopAll(this);
}

void Component::ScheduleDestroy() {
    if (!destroyQueued_) {
        destroyQueued_ = true;
        Application::Instance()->QueueDestroy(this);
    }
}

void Component::DeliverAwake() {
    if (!awoken_) {
        awoken_ = true;
        Awake();
    }
}

void Component::DeliverEnable() {
    if (enabled_ && !enableDelivered_ && !destroyPending_) {
        // Flag and registration come before the handler, so an OnEnable that disables its own
        // component finds a complete state to undo.
        enableDelivered_ = true;
        Application::Instance()->Register(this);
        OnEnable();
    }
}

void Component::DeliverDisable() {
    if (enableDelivered_) {
        enableDelivered_ = false;
        Application::Instance()->Unregister(this);
        OnDisable();
    }
}

void Component::DeliverStart() {
    if (!started_) {
        started_ = true;
        Start();
    }
}

}  // namespace engine
