#include "engine/core/MainThreadQueue.h"

#include <mutex>
#include <vector>

namespace engine {
namespace {

struct QueueState {
    std::mutex mutex;
    std::vector<std::function<void()>> tasks;
};

// Never destroyed: a worker still finishing a job while the process exits may post to it.
QueueState& State() {
    static QueueState* state = new QueueState;
    return *state;
}

}  // namespace

void MainThreadQueue::Post(std::function<void()> task) {
    std::lock_guard lock(State().mutex);
    State().tasks.push_back(std::move(task));
}

void MainThreadQueue::RunPending() {
    std::vector<std::function<void()>> tasks;
    {
        std::lock_guard lock(State().mutex);
        tasks.swap(State().tasks);
    }
    for (auto& task : tasks) {
        task();
    }
}

}  // namespace engine
