#pragma once
// The engine's few threads for work that must not stall a frame (reading and decoding assets).
// Jobs report back through MainThreadQueue; jobs still waiting when the process exits are
// dropped.

#include <functional>

namespace engine {

class WorkerPool {
public:
    static constexpr unsigned kThreads = 2;

    // Safe from any thread. Jobs start in posting order, up to kThreads at once.
    static void Run(std::function<void()> job);
    // For what a frame is waiting on (the page being opened): starts before every job posted
    // with Run that has not started yet; such jobs keep their posting order among themselves.
    static void RunFirst(std::function<void()> job);
};

}  // namespace engine
