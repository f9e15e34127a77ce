/*
 * Gives each started routine a shared task record and advances it by resuming its coroutine. When
 * a routine awaits, SuspendRoutine reaches the current scheduler, which stores the suspended
 * coroutine and its wait in the task; RunPhase later resumes the tasks that IsDue accepts.
 * Stopping sets a flag first and destroys the frame only when the routine is not executing, and
 * Sweep then drops the task from the list.
 */
#include "engine/core/RoutineScheduler.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

RoutineScheduler* current = nullptr;

}  // namespace

void SuspendRoutine(Routine::Handle routine, RoutineWait wait) {
    RoutineScheduler::Current()->Suspend(routine, std::move(wait));
}

// An id that is no longer in the list counts as finished, so waiting on an ended routine or an
// empty handle just resumes in a later frame's update phase.
WaitForRoutine::WaitForRoutine(RoutineHandle handle)
    : WaitAwaiter{{RoutineWait::Kind::UNTIL, 0,
                   [handle] { return !RoutineScheduler::Current()->IsRunning(handle); }}} {}

RoutineScheduler::RoutineScheduler() : previous_(current) {
    current = this;
}

RoutineScheduler::~RoutineScheduler() {
    // Frames are destroyed while the scheduler is still current: their locals may stop routines.
    while (!tasks_.empty()) {
        auto tasks = std::move(tasks_);
        tasks_.clear();
        for (auto& task : tasks) {
            task->stopped = true;
            task->root.Reset();
        }
    }
    // Restoring the previous scheduler relies on nested schedulers being destroyed in reverse
    // order of creation.
    current = previous_;
}

RoutineScheduler* RoutineScheduler::Current() {
    return current;
}

RoutineHandle RoutineScheduler::Start(const void* host, ObjectId hostId, Routine routine) {
    if (!routine.valid() || routine.done()) {
        return {};
    }
    auto task = std::make_shared<RoutineTask>();
    task->id = nextId_++;
    task->host = host;
    task->hostId = hostId;
    task->root = std::move(routine);
    // Must be set before the first step, because Suspend finds the task through the promise;
    // nested routines copy the pointer from their outer one.
    task->root.handle().promise().task = task.get();
    task->current = task->root.handle();
    // Listed before it runs, so the first step can already be found by Stop, StopAll and
    // IsRunning.
    tasks_.push_back(task);
    Resume(task);
    return RoutineHandle{task->id};
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    auto found = std::find_if(tasks_.begin(), tasks_.end(),
                              [&](const auto& task) { return task->id == handle.id; });
    if (found == tasks_.end() || (*found)->stopped) {
        return;
    }
    // Keep the task while its frame is destroyed: the frame's locals may stop other routines.
    std::shared_ptr<RoutineTask> task = *found;
    task->stopped = true;
    // A routine that stops itself is still executing on its own frame, so Resume destroys the
    // frame once control comes back.
    if (!task->running) {
        task->root.Reset();
    }
    Sweep();
}

void RoutineScheduler::StopAll(const void* host) {
    // Copy first: destroying a frame may stop or start other routines.
    auto tasks = tasks_;
    for (auto& task : tasks) {
        if (task->host == host && !task->stopped) {
            task->stopped = true;
            if (!task->running) {
                task->root.Reset();
            }
        }
    }
    Sweep();
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    return std::any_of(tasks_.begin(), tasks_.end(),
                       [&](const auto& task) { return task->id == handle.id && !task->stopped; });
}

size_t RoutineScheduler::CountFor(const void* host) const {
    return static_cast<size_t>(std::count_if(tasks_.begin(), tasks_.end(), [&](const auto& task) {
        return task->host == host && !task->stopped;
    }));
}

void RoutineScheduler::Suspend(Routine::Handle routine, RoutineWait wait) {
    RoutineTask* task = routine.promise().task;
    // With nested routines this is the innermost one, so the next resume continues there rather
    // than at the root.
    task->current = routine;
    task->waitFrame = Time::frameCount();
    task->waitPhase = phase_;
    switch (wait.kind) {
        case RoutineWait::Kind::SCALED_SECONDS:
            task->until = Time::time() + wait.seconds;
            break;
        case RoutineWait::Kind::REAL_SECONDS:
            task->until = Time::unscaledTime() + wait.seconds;
            break;
        case RoutineWait::Kind::FIXED_STEP:
            // Stores the step count, not a time: a wait begun at count 7 is due when the count
            // reaches 8.
            task->until = static_cast<double>(fixedSteps_);
            break;
        default:
            break;
    }
    task->wait = std::move(wait);
}

bool RoutineScheduler::IsDue(const RoutineTask& task, RoutinePhase phase) const {
    using Kind = RoutineWait::Kind;
    bool laterFrame = task.waitFrame < Time::frameCount();
    switch (task.wait.kind) {
        case Kind::NEXT_FRAME:
            return phase == RoutinePhase::UPDATE && laterFrame;
        case Kind::END_OF_FRAME:
            // A wait begun in the update phase ends in the same frame, while one begun during the
            // end-of-frame phase needs a later frame, or it would be due again at once.
            return phase == RoutinePhase::END_OF_FRAME &&
                   (laterFrame || task.waitPhase < RoutinePhase::END_OF_FRAME);
        case Kind::SCALED_SECONDS:
            // For example, a 1.5 second wait begun at time 10 is due in the first update pass of a
            // later frame where the time is at least 11.5.
            return phase == RoutinePhase::UPDATE && laterFrame && Time::time() >= task.until;
        case Kind::REAL_SECONDS:
            return phase == RoutinePhase::UPDATE && laterFrame &&
                   Time::unscaledTime() >= task.until;
        case Kind::FIXED_STEP:
            return phase == RoutinePhase::FIXED_STEP &&
                   static_cast<double>(fixedSteps_) > task.until;
        case Kind::UNTIL:
            return phase == RoutinePhase::UPDATE && laterFrame &&
                   (!task.wait.predicate || task.wait.predicate());
    }
    return false;
}

void RoutineScheduler::RunPhase(RoutinePhase phase) {
    phase_ = phase;
    if (phase == RoutinePhase::FIXED_STEP) {
        ++fixedSteps_;
    }
    // Routines started during this pass wait for a later one.
    auto tasks = tasks_;
    for (auto& task : tasks) {
        // The flags are read again for each task, since one resumed earlier in this pass may have
        // stopped it.
        if (!task->stopped && !task->running && Object::IsAlive(task->hostId) &&
            IsDue(*task, phase)) {
            Resume(task);
        }
    }
    Sweep();
    // Routines started or resumed between passes record their waits as begun in the update phase.
    phase_ = RoutinePhase::UPDATE;
}

// The caller must hold its own pointer to the task, not a reference into the list, because Sweep
// may erase the entry.
void RoutineScheduler::Resume(const std::shared_ptr<RoutineTask>& task) {
    task->running = true;
    task->current.resume();
    task->running = false;
    if (task->stopped) {
        // Completion is judged by the root: a nested routine that ends passes control to its outer
        // one within the same resume.
        task->root.Reset();
    } else if (task->root.done()) {
        Finish(task);
    }
    Sweep();
}

void RoutineScheduler::Finish(const std::shared_ptr<RoutineTask>& task) {
    task->stopped = true;
    // Copied out first, because the promise holding the error is destroyed with the frame.
    std::exception_ptr error = task->root.handle().promise().error;
    task->root.Reset();
    if (error) {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            Log::Exception(e);
        } catch (...) {
            Log::Exception("routine ended with an unknown error");
        }
    }
}

void RoutineScheduler::Sweep() {
    std::erase_if(tasks_, [](const auto& task) { return task->stopped && !task->running; });
}

}  // namespace engine
