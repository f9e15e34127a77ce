#pragma once
// Keeps engine workers busy until let go, so that a test decides when queued worker jobs
// start and how many run side by side.

#include <condition_variable>
#include <memory>
#include <mutex>

#include "engine/core/WorkerPool.h"

class WorkerHold {
public:
    // Returns once that many workers are held.
    explicit WorkerHold(unsigned workers) {
        auto state = state_;
        for (unsigned i = 0; i < workers; ++i) {
            engine::WorkerPool::Run([state, i] {
                std::unique_lock lock(state->mutex);
                ++state->holding;
                state->changed.notify_all();
                state->changed.wait(lock, [&state, i] { return state->released > i; });
                --state->holding;
                state->changed.notify_all();
            });
            std::unique_lock lock(state->mutex);
            state->changed.wait(lock, [&state, i] { return state->holding > i; });
        }
        held_ = workers;
    }
    WorkerHold(const WorkerHold&) = delete;
    WorkerHold& operator=(const WorkerHold&) = delete;
    // Lets the workers go and waits until they have.
    ~WorkerHold() {
        std::unique_lock lock(state_->mutex);
        state_->released = held_;
        state_->changed.notify_all();
        state_->changed.wait(lock, [this] { return state_->holding == 0; });
    }

    // Lets one more worker go.
    void ReleaseOne() {
        std::lock_guard lock(state_->mutex);
        ++state_->released;
        state_->changed.notify_all();
    }

private:
    struct State {
        std::mutex mutex;
        std::condition_variable changed;
        unsigned holding = 0;
        unsigned released = 0;
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
    unsigned held_ = 0;
};
