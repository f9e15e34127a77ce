#pragma once
// What a suspended routine waits for, and the awaitables that produce it:
//   co_await NextFrame{};  co_await EndOfFrame{};  co_await WaitSeconds{1.5};
//   co_await WaitRealtime{1.5};  co_await WaitFixed{};  co_await WaitUntil{predicate};
//   co_await WaitForRoutine{handle};

#include <functional>

#include "engine/core/Routine.h"
#include "engine/core/RoutineHandle.h"

namespace engine {

struct RoutineWait {
    enum class Kind { NEXT_FRAME, END_OF_FRAME, SCALED_SECONDS, REAL_SECONDS, FIXED_STEP, UNTIL };
    Kind kind = Kind::NEXT_FRAME;
    double seconds = 0;
    std::function<bool()> predicate;
};

// Parks the calling routine with its wait; defined by the scheduler.
void SuspendRoutine(Routine::Handle routine, RoutineWait wait);

struct WaitAwaiter {
    RoutineWait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle routine) { SuspendRoutine(routine, std::move(wait)); }
    void await_resume() const noexcept {}
};

struct NextFrame : WaitAwaiter {
    NextFrame() : WaitAwaiter{{RoutineWait::Kind::NEXT_FRAME, 0, {}}} {}
};
struct EndOfFrame : WaitAwaiter {
    EndOfFrame() : WaitAwaiter{{RoutineWait::Kind::END_OF_FRAME, 0, {}}} {}
};
struct WaitSeconds : WaitAwaiter {
    explicit WaitSeconds(double s) : WaitAwaiter{{RoutineWait::Kind::SCALED_SECONDS, s, {}}} {}
};
struct WaitRealtime : WaitAwaiter {
    explicit WaitRealtime(double s) : WaitAwaiter{{RoutineWait::Kind::REAL_SECONDS, s, {}}} {}
};
struct WaitFixed : WaitAwaiter {
    WaitFixed() : WaitAwaiter{{RoutineWait::Kind::FIXED_STEP, 0, {}}} {}
};
// Checked once a frame, after Update, from the frame after the wait began.
struct WaitUntil : WaitAwaiter {
    explicit WaitUntil(std::function<bool()> p)
        : WaitAwaiter{{RoutineWait::Kind::UNTIL, 0, std::move(p)}} {}
};
// Waits until a routine started elsewhere has finished or was stopped.
struct WaitForRoutine : WaitAwaiter {
    explicit WaitForRoutine(RoutineHandle handle);
};

}  // namespace engine
