#pragma once
// The run-wide owner of routine queues: named queues on the CoroutineRunner host, a spin queue
// of 3 on the GameCoroutineRunner host and a now-queue of 30 on the manager itself. It sits on
// one object with its two hosts; build that object inactive and activate it once all three
// components are on it.

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "game/core/CoroutineQueue.h"

namespace game {

class CoroutineRunner;
class GameCoroutineRunner;

class QueueCoroutineManager : public engine::Component {
public:
    static inline QueueCoroutineManager* Instance = nullptr;

    // An existing queue keeps the capacity it was created with.
    CoroutineQueue& GetCoroutineQueue(const std::string& name, uint32_t maxActive = 1);

    // Routines of one kind (made by one function) run strictly one after another.
    void Run(engine::Routine routine);
    void RunInQueue(engine::Routine routine);
    void RunNow(engine::Routine routine);
    void RunSpinCoroutine(engine::Routine routine);

    static void Clear();
    static void ClearSpinCoroutine();
    void ClearCoroutineNowAction();

    CoroutineQueue& coroutineQueueNow() { return *coroutineQueueNow_; }
    CoroutineQueue& spinCoroutineQueue() { return *spinCoroutineQueue_; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static std::unique_ptr<CoroutineQueue> QueueOn(engine::Component* host, uint32_t maxActive);

    GameCoroutineRunner* gameCoroutineRunner = nullptr;
    CoroutineRunner* coroutineRunner = nullptr;
    std::map<std::string, std::unique_ptr<CoroutineQueue>, std::less<>> queueCache;
    std::unique_ptr<CoroutineQueue> coroutineQueueNow_;
    std::unique_ptr<CoroutineQueue> spinCoroutineQueue_;
};

}  // namespace game
