/*
 * Wraps each routine in a Runner that holds one of the maxActive places while the routine runs.
 * Run starts a routine at once if a place is free and queues it otherwise; a finishing Runner
 * frees its place and starts the next one waiting, so the queue drains itself. All of this works
 * on the shared State, which each Runner keeps alive.
 */
#include "game/core/CoroutineQueue.h"

#include "engine/core/Log.h"
#include "game/core/ArgumentException.h"

namespace game {

CoroutineQueue::CoroutineQueue(uint32_t maxActive, Starter coroutineStarter,
                               Stopper coroutineStoper)
    : state_(std::make_shared<State>()) {
    // With no places at all, every routine would wait and none could ever finish to start the
    // next.
    if (maxActive == 0) {
        throw ArgumentException("Must be at least one", "maxActive");
    }
    state_->maxActive = maxActive;
    state_->coroutineStarter = std::move(coroutineStarter);
    state_->coroutineStoper = std::move(coroutineStoper);
}

void CoroutineQueue::Run(engine::Routine routine) {
    Run(state_, std::move(routine), false);
}

void CoroutineQueue::RunFirst(engine::Routine routine) {
    Run(state_, std::move(routine), true);
}

void CoroutineQueue::Run(const std::shared_ptr<State>& state, engine::Routine routine, bool first) {
    if (state->numActive < state->maxActive) {
        Start(state, std::move(routine));
    } else if (first) {
        // Inserting at index firsts keeps RunFirst routines in their own arrival order: with one
        // such routine waiting ahead of two ordinary ones, the new one goes to index 1 and firsts
        // becomes 2.
        state->queue.insert(state->queue.begin() + static_cast<long>(state->firsts++),
                            std::move(routine));
    } else {
        state->queue.push_back(std::move(routine));
    }
}

void CoroutineQueue::Start(const std::shared_ptr<State>& state, engine::Routine routine) {
    uint64_t key = state->nextKey++;
    auto finished = std::make_shared<bool>(false);
    engine::RoutineHandle handle =
        state->coroutineStarter(Runner(state, key, std::move(routine), finished));
    // A routine that finished inside its first step must not leave a stale entry behind.
    if (!*finished && handle) {
        state->lastRoutines[key] = handle;
    }
}

engine::Routine CoroutineQueue::Runner(std::shared_ptr<State> state, uint64_t key,
                                       engine::Routine routine, std::shared_ptr<bool> finished) {
    ++state->numActive;
    try {
        co_await std::move(routine);
    } catch (const std::exception& error) {
        // A failed routine still gives its place back, or the queue would stall for good.
        engine::Log::Exception(error);
    }
    *finished = true;
    state->lastRoutines.erase(key);
    // The place is given back before the next start, whose Runner counts itself again: at a limit
    // of 2 the number goes from 2 to 1 and back to 2.
    --state->numActive;
    if (!state->queue.empty()) {
        engine::Routine next = std::move(state->queue.front());
        state->queue.pop_front();
        if (state->firsts > 0) {
            --state->firsts;
        }
        Start(state, std::move(next));
    }
}

void CoroutineQueue::Clear() {
    // Emptied before anything is stopped, so that a Runner ending meanwhile finds no successor to
    // start.
    state_->queue.clear();
    state_->firsts = 0;
    if (state_->coroutineStoper && !state_->lastRoutines.empty()) {
        // Iterates over a copy, since a Runner that ends erases its key from the map. Without a
        // stopper the running routines go on and only their handles are forgotten.
        auto running = state_->lastRoutines;
        for (auto& [key, handle] : running) {
            if (handle) {
                state_->coroutineStoper(handle);
            }
        }
    }
    state_->lastRoutines.clear();
}

}  // namespace game
