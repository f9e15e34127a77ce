#pragma once
// Hands work from any thread to the main thread: posted tasks run in posting order when the
// frame loop drains the queue, once a frame.

#include <functional>

namespace engine {

class MainThreadQueue {
public:
    // Safe from any thread; the task never runs inside this call.
    static void Post(std::function<void()> task);
    // Runs the tasks posted before the call; tasks they post wait for the next call. Main
    // thread only.
    static void RunPending();
};

}  // namespace engine
