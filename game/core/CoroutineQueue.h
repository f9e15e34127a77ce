#pragma once
// Lets at most maxActive routines run at once; the others wait and start in arrival order
// as running ones finish, those handed in with RunFirst ahead of the rest.

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>

#include "engine/core/Routine.h"
#include "engine/core/RoutineHandle.h"

namespace game {

class CoroutineQueue {
public:
    using Starter = std::function<engine::RoutineHandle(engine::Routine)>;
    using Stopper = std::function<void(engine::RoutineHandle)>;

    // Throws ArgumentException "Must be at least one" for maxActive 0.
    CoroutineQueue(uint32_t maxActive, Starter coroutineStarter, Stopper coroutineStoper = {});

    void Run(engine::Routine routine);
    // For what someone is waiting on now (the page being opened): it takes the first free
    // place, before every routine handed in with Run.
    void RunFirst(engine::Routine routine);
    // Drops the waiting routines and stops the running ones.
    void Clear();

    uint32_t maxActive() const { return state_->maxActive; }
    uint32_t numActive() const { return state_->numActive; }
    size_t waiting() const { return state_->queue.size(); }

private:
    // Shared with the runner routines, which may outlive the queue when there is no stopper.
    struct State {
        uint32_t maxActive = 1;
        Starter coroutineStarter;
        Stopper coroutineStoper;
        std::deque<engine::Routine> queue;
        // How many of the routines at the front of queue came with RunFirst.
        size_t firsts = 0;
        uint32_t numActive = 0;
        std::map<uint64_t, engine::RoutineHandle> lastRoutines;
        uint64_t nextKey = 1;
    };

    static void Run(const std::shared_ptr<State>& state, engine::Routine routine, bool first);
    static void Start(const std::shared_ptr<State>& state, engine::Routine routine);
    static engine::Routine Runner(std::shared_ptr<State> state, uint64_t key,
                                  engine::Routine routine, std::shared_ptr<bool> finished);

    std::shared_ptr<State> state_;
};

}  // namespace game
