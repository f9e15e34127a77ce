/*
 * Checks that message registrations made with an owning GameObject end when that object is
 * destroyed. Registering with an owner puts a MessengerDestroyListener on the object, which
 * collects one removal action per registration and runs them during destruction. The tests destroy
 * an owner, finish the frame so that the destruction takes place, then look at the shared event
 * table, the recorded calls and the captured log. The later tests cover what can go wrong on the
 * way: handlers already removed, an action that fails, and registrations made while the owner is
 * going away.
 */
#include "game/core/MessengerDestroyListener.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "game/core/Messenger.h"
#include "tests/support/LogCapture.h"

namespace game {

namespace {

using Calls = std::vector<std::string>;
using engine::GameObject;
using engine::LogType;
using engine::Object;

// Registers a handler bound to itself, with its own object as owner, while the object is being
// destroyed.
class LateSubscriber : public engine::Component {
public:
    explicit LateSubscriber(Calls* calls) : calls_(calls) {}

protected:
    void OnDestroy() override {
        Messenger<>::AddListener(
            "late", [this] { calls_->push_back("late"); }, gameObject());
    }

private:
    Calls* calls_;
};

class MessengerDestroyListenerTest : public ::testing::Test {
protected:
    // The event table is static and outlives each fixture, so it is reset on both sides of a test;
    // handlers left in it would point at a fixture that no longer exists.
    void SetUp() override { MessengerInternal::Reset(); }
    void TearDown() override { MessengerInternal::Reset(); }

    Messenger<int>::Handler Record(std::string tag) {
        return
            [this, tag](const int& value) { calls.push_back(tag + ":" + std::to_string(value)); };
    }
    bool Registered(std::string_view key) const {
        return MessengerInternal::eventTable().contains(key);
    }
    void EndFrame() { app.Step(0.02); }

    Calls calls;
    LogCapture log;
    // Declared last so that it is destroyed first, while the calls list that handlers and
    // components write to still exists.
    engine::Application app;
};

TEST_F(MessengerDestroyListenerTest, DestroyingTheOwnerEndsExactlyItsRegistrations) {
    GameObject* owner = GameObject::Create("owner");
    GameObject* other = GameObject::Create("other");
    Messenger<int>::AddListener("key", Record("owned"), owner);
    Messenger<int>::AddListener("only owned", Record("owned alone"), owner);
    Messenger<int>::AddListener("key", Record("unowned"));
    Messenger<int>::AddListener("key", Record("other"), other);

    Object::Destroy(owner);
    // Destroy only takes effect at the end of the frame, so this broadcast still reaches the owned
    // handler and records "owned:1".
    Messenger<int>::Broadcast("key", 1);
    EndFrame();
    Messenger<int>::Broadcast("key", 2);

    EXPECT_EQ(calls, (Calls{"owned:1", "unowned:1", "other:1", "unowned:2", "other:2"}));
    EXPECT_FALSE(Registered("only owned"));
    EXPECT_TRUE(log.messages().empty());
}

TEST_F(MessengerDestroyListenerTest, OwnerHasOneListenerWithAnActionPerRegistration) {
    GameObject* owner = GameObject::Create("owner");
    Messenger<int>::AddListener("a", Record("a"), owner);
    Messenger<>::AddListener(
        "b", [] {}, owner);
    Messenger<int>::AddListener("a", Record("a again"), owner);

    const auto listeners = owner->GetComponents<MessengerDestroyListener>();
    ASSERT_EQ(listeners.size(), 1u);
    // Actions are counted per registration, not per key: "a" was registered twice and "b" once,
    // which gives 3.
    EXPECT_EQ(listeners[0]->onDestroyActions.size(), 3u);
}

TEST_F(MessengerDestroyListenerTest, RegistrationsRemovedByHandEndQuietlyInRegistrationOrder) {
    GameObject* owner = GameObject::Create("owner");
    const auto first = Record("first");
    const auto second = Record("second");
    Messenger<int>::AddListener("first", first, owner);
    Messenger<int>::AddListener("second", second, owner);
    Messenger<int>::AddListener("shared", first, owner);
    Messenger<int>::AddListener("shared", Record("stays"));
    Messenger<int>::RemoveListener("first", first);
    Messenger<int>::RemoveListener("second", second);
    // "shared" keeps its key because another handler is still under it. The owner's later removal
    // there finds no equal handler and stays silent, whereas "first" and "second" are gone as keys
    // and each log a warning.
    Messenger<int>::RemoveListener("shared", first);

    Object::Destroy(owner);
    EndFrame();
    Messenger<int>::Broadcast("shared", 1);

    std::vector<std::string> warnings;
    for (const engine::LogMessage& message : log.messages()) {
        warnings.push_back(message.text);
    }
    EXPECT_EQ(warnings, (std::vector<std::string>{
                            "Attempting to remove listener for type first but Messenger doesn't "
                            "know about this event type.",
                            "Attempting to remove listener for type second but Messenger doesn't "
                            "know about this event type.",
                        }));
    EXPECT_EQ(calls, (Calls{"stays:1"}));
}

TEST_F(MessengerDestroyListenerTest, OwnerThatNeverBecameActiveStillEndsItsRegistrations) {
    GameObject* owner = GameObject::Create("owner");
    // Deactivated before the first registration, so the destroy listener is added to an inactive
    // object and its clean-up must not depend on activation.
    owner->SetActive(false);
    Messenger<int>::AddListener("key", Record("inactive"), owner);

    Object::Destroy(owner);
    EndFrame();

    EXPECT_FALSE(Registered("key"));
}

TEST_F(MessengerDestroyListenerTest, ActionsRunInOrderIncludingOnesAddedMeanwhile) {
    GameObject* owner = GameObject::Create("owner");
    auto* listener = owner->AddComponent<MessengerDestroyListener>();
    listener->AddOnDestroyAction([&] { calls.push_back("first"); });
    // A null action is skipped and must not stop the ones after it.
    listener->AddOnDestroyAction(nullptr);
    listener->AddOnDestroyAction([&] {
        calls.push_back("second");
        // Enough appends to move the list while this action runs.
        for (int i = 0; i < 8; ++i) {
            // The index is captured by value because the appended actions run only after this loop
            // has ended.
            listener->AddOnDestroyAction(
                [&, i] { calls.push_back("appended " + std::to_string(i)); });
        }
    });

    Object::Destroy(owner);
    EndFrame();

    EXPECT_EQ(calls, (Calls{"first", "second", "appended 0", "appended 1", "appended 2",
                            "appended 3", "appended 4", "appended 5", "appended 6", "appended 7"}));
}

TEST_F(MessengerDestroyListenerTest, FailedRemovalIsLoggedAndTheOtherRegistrationsStillEnd) {
    GameObject* owner = GameObject::Create("owner");
    const auto handler = Record("int");
    Messenger<int>::AddListener("key", handler, owner);
    Messenger<int>::AddListener("later", Record("later"), owner);
    Messenger<int>::RemoveListener("key", handler);
    // The key now belongs to a bool signature, so the owner's removal of its int handler raises a
    // signature error. That error is logged rather than passed on, and the action for "later" must
    // still run.
    Messenger<bool>::AddListener("key", [](const bool&) {});

    Object::Destroy(owner);
    EndFrame();

    EXPECT_TRUE(log.Contains(LogType::EXCEPTION,
                             "Attempting to remove listener with inconsistent signature for event "
                             "type key. Current listeners have type Callback<bool> and listener "
                             "being removed has type Callback<int>"));
    EXPECT_FALSE(Registered("later"));
}

// A registration made while its owner is being destroyed must not outlive the owner, whichever
// place the owner's destroy listener has among its components.
TEST_F(MessengerDestroyListenerTest, RegistrationDuringTheOwnersDestructionDoesNotOutliveIt) {
    // Position of the owner's destroy listener relative to LateSubscriber, whose OnDestroy
    // registers "late". If there is no listener, or it has already run its actions, nothing could
    // remove the registration later, so it is refused with a warning. If the listener is still to
    // come, the registration is accepted and then removed by it.
    enum class Listener { NONE, DESTROYED_BEFORE, DESTROYED_AFTER };
    struct Case {
        const char* name;
        Listener listener;
        bool refused;
    };
    const Case cases[] = {
        {"no destroy listener", Listener::NONE, true},
        {"destroy listener already done", Listener::DESTROYED_BEFORE, true},
        {"destroy listener still to come", Listener::DESTROYED_AFTER, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.Clear();
        GameObject* owner = GameObject::Create("owner");
        if (c.listener == Listener::DESTROYED_BEFORE) {
            // An owned registration creates the destroy listener, so making it before or after
            // adding LateSubscriber decides which component is destroyed first.
            Messenger<int>::AddListener("early", Record("early"), owner);
        }
        owner->AddComponent<LateSubscriber>(&calls);
        if (c.listener == Listener::DESTROYED_AFTER) {
            Messenger<int>::AddListener("early", Record("early"), owner);
        }

        Object::Destroy(owner);
        EndFrame();
        // No listener is required here, as the key is expected to be gone in all three cases.
        Messenger<>::Broadcast("late", MessengerMode::DONT_REQUIRE_LISTENER);

        EXPECT_FALSE(Registered("late"));
        // In the expected text the second "owner" is the name of the GameObject.
        EXPECT_EQ(log.Contains(LogType::WARNING,
                               "Not adding listener for event type late: its "
                               "owner owner is already being destroyed."),
                  c.refused);
        EXPECT_TRUE(calls.empty());
    }
}

}  // namespace

}  // namespace game
