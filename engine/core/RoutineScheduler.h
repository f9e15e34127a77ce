#pragma once
// Runs the started routines: each one is advanced on the main thread when what it waits for
// has come, at the frame phase its wait belongs to.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/RoutineHandle.h"
#include "engine/core/RoutineWait.h"

namespace engine {

enum class RoutinePhase { FIXED_STEP = 0, UPDATE = 1, END_OF_FRAME = 2 };

struct RoutineTask {
    uint64_t id = 0;
    const void* host = nullptr;
    ObjectId hostId;
    Routine root;
    Routine::Handle current;
    RoutineWait wait;
    double until = 0;
    uint64_t waitFrame = 0;
    RoutinePhase waitPhase = RoutinePhase::UPDATE;
    bool running = false;
    bool stopped = false;
};

class RoutineScheduler {
public:
    RoutineScheduler();
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    static RoutineScheduler* Current();

    // Runs the routine's first step before returning. The host identifies the routine's owner;
    // hostId lets the scheduler skip routines whose host is gone.
    RoutineHandle Start(const void* host, ObjectId hostId, Routine routine);
    void Stop(RoutineHandle handle);
    void StopAll(const void* host);
    bool IsRunning(RoutineHandle handle) const;
    size_t CountFor(const void* host) const;

    void RunPhase(RoutinePhase phase);
    void Suspend(Routine::Handle routine, RoutineWait wait);

private:
    bool IsDue(const RoutineTask& task, RoutinePhase phase) const;
    void Resume(const std::shared_ptr<RoutineTask>& task);
    void Finish(const std::shared_ptr<RoutineTask>& task);
    void Sweep();

    std::vector<std::shared_ptr<RoutineTask>> tasks_;
    uint64_t nextId_ = 1;
    RoutinePhase phase_ = RoutinePhase::UPDATE;
    uint64_t fixedSteps_ = 0;
    RoutineScheduler* previous_ = nullptr;
};

}  // namespace engine
