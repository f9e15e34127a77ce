/*
 * Checks CoroutineQueue, which runs at most a given number of routines at once and keeps the rest
 * waiting. The queue starts and stops routines through two functions, here bound to a host
 * component. Jobs write their start and end with the frame number into a shared log, so a
 * comparison of the log covers both the order and the frame of each event.
 */
#include "game/core/CoroutineQueue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/RoutineWait.h"
#include "engine/core/Time.h"
#include "game/core/ArgumentException.h"

namespace game {

namespace {

class Host : public engine::Component {};

class CoroutineQueueTest : public ::testing::Test {
protected:
    CoroutineQueue MakeQueue(uint32_t capacity) {
        // Both functions capture the fixture, and the queues are locals of the test bodies, so
        // they are gone before the host and the log.
        return CoroutineQueue(
            capacity, [this](engine::Routine r) { return host->StartRoutine(std::move(r)); },
            [this](engine::RoutineHandle h) { host->StopRoutine(h); });
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            app.Step(0.02);
        }
    }
    engine::Application app;
    // Members are initialised in order of declaration, so app exists before this object is
    // created.
    Host* host = engine::GameObject::Create("host")->AddComponent<Host>();
    std::vector<std::string> log;
};

std::string At(const std::string& what) {
    return what + "@" + std::to_string(engine::Time::frameCount());
}

// The name is taken by value because the body may run long after the call, when a temporary
// argument would be gone. The log is a reference and must outlive the routine.
engine::Routine Job(std::vector<std::string>& log, std::string name, int frames) {
    log.push_back(At(name + " start"));
    for (int i = 0; i < frames; ++i) {
        co_await engine::NextFrame{};
    }
    log.push_back(At(name + " end"));
}

TEST_F(CoroutineQueueTest, CapacityOneRunsInArrivalOrderAndNextStartsInTheSameFrame) {
    CoroutineQueue queue = MakeQueue(1);
    queue.Run(Job(log, "a", 2));
    queue.Run(Job(log, "b", 1));
    queue.Run(Job(log, "c", 1));
    EXPECT_EQ(queue.numActive(), 1u) << "the count is raised inside the start call";
    EXPECT_EQ(queue.waiting(), 2u);
    // Job a starts in Run at frame 0 and ends at frame 2; b takes its place in that same frame and
    // ends at 3, and c runs from 3 to 4.
    Step(4);
    EXPECT_EQ(log, (std::vector<std::string>{"a start@0", "a end@2", "b start@2", "b end@3",
                                             "c start@3", "c end@4"}));
    EXPECT_EQ(queue.numActive(), 0u);
}

TEST_F(CoroutineQueueTest, RoutineFinishingInItsFirstStepFreesItsPlaceAtOnce) {
    CoroutineQueue queue = MakeQueue(1);
    queue.Run(Job(log, "long", 1));
    // A job of zero frames ends inside its own start call. The queue must still free the place, so
    // that "after" also runs in frame 1.
    queue.Run(Job(log, "instant", 0));
    queue.Run(Job(log, "after", 0));
    Step();
    EXPECT_EQ(log, (std::vector<std::string>{"long start@0", "long end@1", "instant start@1",
                                             "instant end@1", "after start@1", "after end@1"}));
}

engine::Routine WaitsNested(std::vector<std::string>& log) {
    // Waits for a whole routine of three frames. The outer routine counts as active all that time,
    // so "next" still waits after two steps and runs in the third.
    co_await Job(log, "nested", 3);
}

TEST_F(CoroutineQueueTest, NestedWaitKeepsTheQueuePlace) {
    CoroutineQueue queue = MakeQueue(1);
    queue.Run(WaitsNested(log));
    queue.Run(Job(log, "next", 0));
    Step(2);
    EXPECT_EQ(queue.waiting(), 1u);
    Step();
    EXPECT_EQ(log.back(), "next end@3");
}

TEST_F(CoroutineQueueTest, ClearDropsWaitingAndStopsRunning) {
    CoroutineQueue queue = MakeQueue(2);
    queue.Run(Job(log, "a", 5));
    queue.Run(Job(log, "b", 5));
    queue.Run(Job(log, "c", 5));
    queue.Clear();
    // One frame more than the jobs need: neither running job reaches its end, and c, which was
    // waiting, does not start.
    Step(6);
    EXPECT_EQ(log, (std::vector<std::string>{"a start@0", "b start@0"}));
    EXPECT_EQ(queue.waiting(), 0u);
}

TEST_F(CoroutineQueueTest, RunFirstTakesTheNextPlaceAheadOfWaitingRoutinesInItsOwnOrder) {
    CoroutineQueue queue = MakeQueue(1);
    queue.Run(Job(log, "running", 1));
    queue.Run(Job(log, "waiting", 0));
    // Goes before "waiting", though it arrives later, but does not interrupt "running". A second
    // RunFirst lines up behind the first one, not ahead of it.
    queue.RunFirst(Job(log, "first", 0));
    queue.RunFirst(Job(log, "second", 0));
    queue.Run(Job(log, "last", 0));
    Step();
    EXPECT_EQ(log, (std::vector<std::string>{"running start@0", "running end@1", "first start@1",
                                             "first end@1", "second start@1", "second end@1",
                                             "waiting start@1", "waiting end@1", "last start@1",
                                             "last end@1"}));
}

TEST_F(CoroutineQueueTest, RunFirstWithAFreePlaceStartsAtOnce) {
    CoroutineQueue queue = MakeQueue(2);
    queue.Run(Job(log, "plain", 1));
    queue.RunFirst(Job(log, "urgent", 0));
    EXPECT_EQ(log, (std::vector<std::string>{"plain start@0", "urgent start@0", "urgent end@0"}));
    EXPECT_EQ(queue.waiting(), 0u);
}

engine::Routine Fails() {
    // Waiting a frame first makes the exception arise during a step, not inside the call to Run.
    co_await engine::NextFrame{};
    throw std::runtime_error("download broke");
}

TEST_F(CoroutineQueueTest, FailedRoutineGivesItsPlaceBack) {
    // The console setting is static and outlasts the test, so it is switched back on before the
    // expectation.
    engine::Log::SetConsole(false);
    CoroutineQueue queue = MakeQueue(1);
    queue.Run(Fails());
    queue.Run(Job(log, "next", 0));
    Step();
    engine::Log::SetConsole(true);
    EXPECT_EQ(log, (std::vector<std::string>{"next start@1", "next end@1"}));
}

TEST(CoroutineQueueArguments, ZeroCapacityIsRefused) {
    try {
        CoroutineQueue queue(0, [](engine::Routine) { return engine::RoutineHandle{}; });
        FAIL() << "capacity 0 was accepted";
    } catch (const ArgumentException& e) {
        EXPECT_STREQ(e.what(), "Must be at least one");
        EXPECT_EQ(e.paramName(), "maxActive");
    }
}

}  // namespace

}  // namespace game
