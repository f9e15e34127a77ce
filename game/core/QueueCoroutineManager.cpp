/*
 * Hands coroutines to queues on three hosts: named queues on coroutineRunner, the spin queue on
 * gameCoroutineRunner and the RunNow queue on the manager itself. Separate hosts let
 * StopAllRoutines end one group without touching the others. Awake has to succeed first, since it
 * finds the runners and builds the two fixed queues; named queues are made on demand.
 */
#include "game/core/QueueCoroutineManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/core/CoroutineRunner.h"
#include "game/core/GameCoroutineRunner.h"

namespace game {

namespace {

constexpr uint32_t kNowCapacity = 30;
constexpr uint32_t kSpinCapacity = 3;

}  // namespace

std::unique_ptr<CoroutineQueue> QueueCoroutineManager::QueueOn(engine::Component* host,
                                                               uint32_t maxActive) {
    // The callbacks hold a Ref, so once the host is destroyed a start yields an empty handle and a
    // stop does nothing.
    engine::Ref<engine::Component> ref(host);
    return std::make_unique<CoroutineQueue>(
        maxActive,
        [ref](engine::Routine routine) {
            return ref ? ref->StartRoutine(std::move(routine)) : engine::RoutineHandle{};
        },
        [ref](engine::RoutineHandle handle) {
            if (ref) {
                ref->StopRoutine(handle);
            }
        });
}

void QueueCoroutineManager::Awake() {
    if (Instance) {
        return;
    }
    Instance = this;
    engine::GameObject::DontDestroyOnLoad(gameObject());
    coroutineRunner = GetComponent<CoroutineRunner>();
    gameCoroutineRunner = GetComponent<GameCoroutineRunner>();
    if (!coroutineRunner || !gameCoroutineRunner) {
        engine::Log::Error(
            "QueueCoroutineManager needs CoroutineRunner and GameCoroutineRunner "
            "on its object; add them before the manager.");
        // Withdrawn so that the static Clear methods return early instead of reaching a missing
        // runner.
        Instance = nullptr;
        return;
    }
    queueCache.clear();
    spinCoroutineQueue_ = QueueOn(gameCoroutineRunner, kSpinCapacity);
    coroutineQueueNow_ = QueueOn(this, kNowCapacity);
}

void QueueCoroutineManager::OnDestroy() {
    // A second manager that never became Instance must not unset the first one when it goes.
    if (Instance == this) {
        Instance = nullptr;
    }
}

CoroutineQueue& QueueCoroutineManager::GetCoroutineQueue(const std::string& name,
                                                         uint32_t maxActive) {
    auto found = queueCache.find(name);
    // maxActive counts only when the queue is made; a later call with the same name gets the
    // existing queue and its old limit.
    if (found == queueCache.end()) {
        found = queueCache.emplace(name, QueueOn(coroutineRunner, maxActive)).first;
    }
    return *found->second;
}

void QueueCoroutineManager::Run(engine::Routine routine) {
    RunInQueue(std::move(routine));
}

void QueueCoroutineManager::RunInQueue(engine::Routine routine) {
    // The kind is copied out first because the next line moves the routine away.
    std::string kind(routine.kind());
    GetCoroutineQueue(kind).Run(std::move(routine));
}

void QueueCoroutineManager::RunNow(engine::Routine routine) {
    coroutineQueueNow_->Run(std::move(routine));
}

void QueueCoroutineManager::RunSpinCoroutine(engine::Routine routine) {
    spinCoroutineQueue_->Run(std::move(routine));
}

void QueueCoroutineManager::Clear() {
    QueueCoroutineManager* manager = Instance;
    if (!manager) {
        return;
    }
    manager->coroutineRunner->StopAllRoutines();
    for (auto& [name, queue] : manager->queueCache) {
        queue->Clear();
    }
    // Stopped again so that a routine started on the runner while the queues were being cleared
    // does not outlast this call.
    manager->coroutineRunner->StopAllRoutines();
    // This destroys the queues, so references returned earlier by GetCoroutineQueue must not be
    // used afterwards.
    manager->queueCache.clear();
}

void QueueCoroutineManager::ClearSpinCoroutine() {
    QueueCoroutineManager* manager = Instance;
    if (!manager) {
        return;
    }
    manager->gameCoroutineRunner->StopAllRoutines();
    manager->spinCoroutineQueue_->Clear();
    manager->gameCoroutineRunner->StopAllRoutines();
    manager->spinCoroutineQueue_ = QueueOn(manager->gameCoroutineRunner, kSpinCapacity);
}

void QueueCoroutineManager::ClearCoroutineNowAction() {
    coroutineQueueNow_->Clear();
    coroutineQueueNow_ = QueueOn(this, kNowCapacity);
}

}  // namespace game
