/*
 * Exercises coroutine routines that are started by a component and resumed by the application's
 * frames. The routines write a text with the frame number into the fixture's log, so the tests can
 * check both the order and the frame of each resumption. Others hold a counted object, whose
 * destructor shows when the coroutine frame is gone. The fixture steps 0.1 s a frame, and the
 * waits are chosen to fall on or between those steps.
 */
#include "engine/core/RoutineScheduler.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

// An empty component, since routines are started on one and live no longer than it does.
class Host : public Component {};

// Counts live instances, to show that stopping a routine destroys its frame.
struct Counted {
    // Not reset by the fixture, so a test that uses it has to end with 0 or the next test starts
    // with a wrong count.
    static inline int alive = 0;
    Counted() { ++alive; }
    ~Counted() { --alive; }
};

class RoutineTest : public ::testing::Test {
protected:
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            app.Step(0.1);
        }
    }
    // Must stay above the host, whose initialiser already creates a game object. The log below is
    // destroyed before the application, so a routine's locals must not write to it from their
    // destructors.
    Application app;
    Host* host = GameObject::Create("host")->AddComponent<Host>();
    std::vector<std::string> log;
};

// The coroutine keeps only a reference to the log, which therefore has to outlive it. With a count
// of 2 started in frame 0 it writes step0@0, step1@1 and done@2.
Routine Steps(std::vector<std::string>& log, int count) {
    for (int i = 0; i < count; ++i) {
        log.push_back("step" + std::to_string(i) + "@" + std::to_string(Time::frameCount()));
        co_await NextFrame{};
    }
    log.push_back("done@" + std::to_string(Time::frameCount()));
}

TEST_F(RoutineTest, FirstStepRunsInsideStartThenOncePerFrame) {
    RoutineHandle h = host->StartRoutine(Steps(log, 2));
    EXPECT_EQ(log, (std::vector<std::string>{"step0@0"}));
    Step(2);
    EXPECT_EQ(log, (std::vector<std::string>{"step0@0", "step1@1", "done@2"}));
    EXPECT_FALSE(app.routines().IsRunning(h));
}

Routine Inner(std::vector<std::string>& log) {
    log.push_back("inner start");
    // At 0.1 s a frame the wait is still open after two frames (0.2 s) and ends in the third (0.3
    // s).
    co_await WaitSeconds(0.25);
    log.push_back("inner end@" + std::to_string(Time::frameCount()));
}

Routine Outer(std::vector<std::string>& log) {
    co_await Inner(log);
    log.push_back("outer after@" + std::to_string(Time::frameCount()));
}

TEST_F(RoutineTest, NestedRoutineRunsInlineAndOuterResumesSameFrame) {
    (void)host->StartRoutine(Outer(log));
    EXPECT_EQ(log, (std::vector<std::string>{"inner start"}));
    Step(2);
    EXPECT_EQ(log.size(), 1u) << "0.2 s of 0.25 s have passed";
    Step(1);
    EXPECT_EQ(log, (std::vector<std::string>{"inner start", "inner end@3", "outer after@3"}));
}

// Never returns by itself, so its counted local can only die when the coroutine frame is destroyed
// from outside.
Routine HoldsCounted() {
    Counted c;
    while (true) {
        co_await NextFrame{};
    }
}

TEST_F(RoutineTest, StopByHandleAndStopAllDestroyFrames) {
    RoutineHandle a = host->StartRoutine(HoldsCounted());
    RoutineHandle b = host->StartRoutine(HoldsCounted());
    auto* other = GameObject::Create("other")->AddComponent<Host>();
    RoutineHandle c = other->StartRoutine(HoldsCounted());
    // Each routine has already run up to its first wait inside StartRoutine, so the three locals
    // exist without a step.
    EXPECT_EQ(Counted::alive, 3);
    host->StopRoutine(a);
    EXPECT_EQ(Counted::alive, 2);
    host->StopAllRoutines();
    EXPECT_EQ(Counted::alive, 1) << "other hosts keep their routines";
    EXPECT_FALSE(app.routines().IsRunning(b));
    EXPECT_TRUE(app.routines().IsRunning(c));
    Object::Destroy(other->gameObject());
    // The other host is destroyed at the end of this frame, and its routine goes with it.
    Step();
    EXPECT_EQ(Counted::alive, 0) << "routines die with their host";
}

TEST_F(RoutineTest, DeactivatingTheHostStopsItsRoutinesAndInactiveHostCannotStart) {
    (void)host->StartRoutine(HoldsCounted());
    host->gameObject()->SetActive(false);
    // No step is needed here: SetActive stops the routines before it returns.
    EXPECT_EQ(Counted::alive, 0);
    // The handle of a refused routine tests as false, and the count after it shows that no
    // coroutine frame was left behind.
    EXPECT_FALSE(host->StartRoutine(HoldsCounted()));
    EXPECT_EQ(Counted::alive, 0);
}

// Takes a pointer to the handle because the handle is known only after StartRoutine has returned.
// The first wait guarantees this: by the time the routine reads the handle, the caller has stored
// it.
Routine StopsItself(Host* host, RoutineHandle* self, std::vector<std::string>& log) {
    co_await NextFrame{};
    // Stopping the running routine only marks it. The code goes on to the next wait, and the frame
    // after that never resumes it.
    host->StopRoutine(*self);
    log.push_back("still runs to the next wait");
    co_await NextFrame{};
    log.push_back("never");
}

TEST_F(RoutineTest, RoutineStoppingItselfEndsAtItsNextWait) {
    RoutineHandle self;
    self = host->StartRoutine(StopsItself(host, &self, log));
    Step(3);
    EXPECT_EQ(log, (std::vector<std::string>{"still runs to the next wait"}));
}

// The name and the wait are taken by value because the caller's temporaries are gone by the time
// the routine resumes. A reference would dangle after the first wait.
Routine Waits(std::vector<std::string>& log, std::string name, WaitAwaiter wait) {
    co_await std::move(wait);
    log.push_back(name + "@" + std::to_string(Time::frameCount()));
}

TEST_F(RoutineTest, WaitKindsResumeAtTheirFrames) {
    bool flag = false;
    // Each 0.1 s step now gives 0.05 s of game time. The scaled wait of 0.1 s therefore needs two
    // frames, the real-time one only a single frame.
    Time::SetTimeScale(0.5);
    (void)host->StartRoutine(Waits(log, "endOfFrame", EndOfFrame{}));
    (void)host->StartRoutine(Waits(log, "scaled", WaitSeconds(0.1)));
    (void)host->StartRoutine(Waits(log, "real", WaitRealtime(0.1)));
    (void)host->StartRoutine(Waits(log, "until", WaitUntil([&] { return flag; })));
    (void)host->StartRoutine(Waits(log, "fixed", WaitFixed{}));
    Step();
    Step();
    flag = true;
    Step();
    // The time scale is static and would carry over into later tests.
    Time::SetTimeScale(1);
    // The three entries of frame 1 also fix the order within a frame: fixed step, ordinary waits,
    // end of frame. The condition turns true after two steps, so its routine resumes in the third.
    EXPECT_EQ(log, (std::vector<std::string>{"fixed@1", "real@1", "endOfFrame@1", "scaled@2",
                                             "until@3"}));
}

Routine Throws() {
    // Waiting first makes the error arise when a frame resumes the routine, not inside
    // StartRoutine.
    co_await NextFrame{};
    throw std::runtime_error("broken routine");
}

Routine CatchesNested(std::vector<std::string>& log) {
    try {
        co_await Throws();
    } catch (const std::runtime_error& e) {
        log.push_back(e.what());
    }
}

TEST_F(RoutineTest, ErrorsReachTheAwaitingRoutineOrEndTheTopLevelOne) {
    (void)host->StartRoutine(CatchesNested(log));
    // Nothing awaits this one, so its error has no routine to go to. It must end the routine
    // without escaping from Step, or the test itself would fail.
    RoutineHandle h = host->StartRoutine(Throws());
    Step();
    EXPECT_EQ(log, (std::vector<std::string>{"broken routine"}));
    EXPECT_FALSE(app.routines().IsRunning(h));
}

TEST_F(RoutineTest, WaitForRoutineEndsWhenTheOtherEnds) {
    RoutineHandle first = host->StartRoutine(Steps(log, 2));
    (void)host->StartRoutine(Waits(log, "waited", WaitForRoutine(first)));
    Step(3);
    // The first routine finishes in frame 2, and the waiting one is resumed in that same frame,
    // not one later.
    EXPECT_EQ(log.back(), "waited@2") << "resumes in the frame the other one ended";
}

}  // namespace
}  // namespace engine
