#include "game/core/QueueCoroutineManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/RoutineWait.h"
#include "engine/core/Time.h"
#include "game/core/CoroutineRunner.h"
#include "game/core/GameCoroutineRunner.h"

namespace game {

namespace {

class QueueCoroutineManagerTest : public ::testing::Test {
protected:
    // The object stays inactive while components are added, so the manager wakes with both runners
    // already beside it.
    QueueCoroutineManager* MakeManager() {
        auto* go = engine::GameObject::Create("QueueCoroutineManager");
        go->SetActive(false);
        go->AddComponent<CoroutineRunner>();
        go->AddComponent<GameCoroutineRunner>();
        auto* manager = go->AddComponent<QueueCoroutineManager>();
        go->SetActive(true);
        return manager;
    }
    void SetUp() override {
        engine::Log::SetConsole(false);
        manager = MakeManager();
    }
    void TearDown() override { engine::Log::SetConsole(true); }

    engine::Application app;
    QueueCoroutineManager* manager = nullptr;
    std::vector<std::string> log;
};

// Has the same body as Animate on purpose: what separates the two kinds is the coroutine function,
// not what it does.
engine::Routine Download(std::vector<std::string>& log, std::string name) {
    log.push_back(name + " start@" + std::to_string(engine::Time::frameCount()));
    co_await engine::NextFrame{};
}

engine::Routine Animate(std::vector<std::string>& log, std::string name) {
    log.push_back(name + " start@" + std::to_string(engine::Time::frameCount()));
    co_await engine::NextFrame{};
}

// A second manager does not replace the first. Destroying the first takes effect with the next
// step, and Instance then becomes null rather than passing to the second.
TEST_F(QueueCoroutineManagerTest, FirstManagerIsInstanceAndSecondStaysInert) {
    EXPECT_EQ(QueueCoroutineManager::Instance, manager);
    MakeManager();
    EXPECT_EQ(QueueCoroutineManager::Instance, manager);
    engine::Object::Destroy(manager->gameObject());
    app.Step(0.02);
    EXPECT_EQ(QueueCoroutineManager::Instance, nullptr);
}

// Routines from one function wait for each other, while another function has its own queue. So d1
// and a1 both start at frame 0, and d2 starts at frame 1 after d1 ends.
TEST_F(QueueCoroutineManagerTest, RunSerialisesRoutinesOfOneKindOnly) {
    manager->Run(Download(log, "d1"));
    manager->Run(Download(log, "d2"));
    manager->RunInQueue(Animate(log, "a1"));
    EXPECT_EQ(log, (std::vector<std::string>{"d1 start@0", "a1 start@0"}));
    app.Step(0.02);
    EXPECT_EQ(log.back(), "d2 start@1");
}

// The capacity applies when the queue is created. The later request for 5 returns the same queue,
// still limited to 1.
TEST_F(QueueCoroutineManagerTest, NamedQueueKeepsItsFirstCapacity) {
    CoroutineQueue& first = manager->GetCoroutineQueue("sprites");
    CoroutineQueue& again = manager->GetCoroutineQueue("sprites", 5);
    EXPECT_EQ(&first, &again);
    EXPECT_EQ(again.maxActive(), 1u);
    EXPECT_EQ(manager->coroutineQueueNow().maxActive(), 30u);
    EXPECT_EQ(manager->spinCoroutineQueue().maxActive(), 3u);
}

// Clear drops "named-waiting", which would otherwise have started in the step, and leaves the
// other two groups alone. Those are then cleared through their own calls.
TEST_F(QueueCoroutineManagerTest, ClearingOneGroupLeavesTheOthersRunning) {
    manager->Run(Download(log, "named"));
    manager->Run(Download(log, "named-waiting"));
    manager->RunNow(Download(log, "now"));
    manager->RunSpinCoroutine(Download(log, "spin"));
    QueueCoroutineManager::Clear();
    app.Step(0.02);
    EXPECT_EQ(log, (std::vector<std::string>{"named start@0", "now start@0", "spin start@0"}))
        << "the waiting named routine was dropped";

    manager->RunSpinCoroutine(Download(log, "spin2"));
    QueueCoroutineManager::ClearSpinCoroutine();
    EXPECT_EQ(manager->spinCoroutineQueue().numActive(), 0u) << "a fresh spin queue";
    manager->ClearCoroutineNowAction();
    EXPECT_EQ(manager->coroutineQueueNow().numActive(), 0u);
}

}  // namespace

}  // namespace game
