/*
 * Tests how connection events become an online or offline state and how that state reaches the
 * subscribers. The checker keeps the reachability flags and asks for new connections, while the
 * context passes changes on to the subscriber components of the objects it lists. Tests broadcast
 * the events by hand and advance simulated time in fixed steps. The recorders write to one shared
 * list, which makes the order across objects visible.
 */
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "game/core/Messenger.h"
#include "game/events/ConnectionEvent.h"
#include "game/net/ISubscriber.h"
#include "game/net/InternetChecker.h"
#include "game/net/SubscribeContext.h"
#include "support/FramePump.h"
#include "support/LogCapture.h"
#include "support/RawTcpPeer.h"

namespace game {

namespace {

// Lives outside the fixture so that the recorders can reach it, which is why SetUp has to clear it
// before each test.
std::vector<std::string> calls;

class Recorder : public engine::Component, public ISubscriber {
public:
    explicit Recorder(std::string name) : name_(std::move(name)) {}
    void SubscribeOnline() override { calls.push_back(name_ + " online"); }
    void SubscribeOffline() override { calls.push_back(name_ + " offline"); }

private:
    std::string name_;
};

// Implements no subscriber interface. Placed between two recorders on the same object, it shows
// that such a component is passed over and that the ones after it are still found.
class Plain : public engine::Component {};

// The online state: the internet checker and the subscribers it and the connection events
// drive. The probe goes to a peer that accepts but never answers, so it stays pending.
class OnlineStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        MessengerInternal::Reset();
        calls.clear();
        Messenger<>::AddListener(CONNECTION_EVENT::CREATE_CONNECTION, [this] { ++creates; });
        auto* a = engine::GameObject::Create("a");
        a->AddComponent<Recorder>("a1");
        a->AddComponent<Plain>();
        a->AddComponent<Recorder>("a2");
        auto* b = engine::GameObject::Create("b");
        b->AddComponent<Recorder>("b1");

        auto* checkerObject = engine::GameObject::Create("InternetChecker");
        // Kept inactive until probeUrl is set, so that the first probe already goes to the local
        // peer.
        checkerObject->SetActive(false);
        checker = checkerObject->AddComponent<InternetChecker>();
        checker->probeUrl = "http://127.0.0.1:" + std::to_string(silentPeer.port()) + "/";
        checkerObject->SetActive(true);

        auto* contextObject = engine::GameObject::Create("SubscribeContext");
        contextObject->SetActive(false);
        context = contextObject->AddComponent<SubscribeContext>();
        // The order is the reverse of the creation order. The expected calls, b1 before a1 and a2,
        // therefore prove that this list decides, followed by the component order within an
        // object.
        context->subscribersGO = {b, a};
        contextObject->SetActive(true);
    }
    void TearDown() override { MessengerInternal::Reset(); }

    // Runs 50 steps of 0.02 seconds per simulated second. Adding 0.5 before the cast rounds to the
    // nearest step, so a product that lands just below a whole number does not lose a frame; 5.1
    // seconds gives 255 steps.
    void Frames(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 50 + 0.5); ++i) {
            app.Step(0.02);
        }
    }

    engine::Application app;
    RawTcpPeer silentPeer;
    LogCapture log;
    InternetChecker* checker = nullptr;
    SubscribeContext* context = nullptr;
    int creates = 0;
};

TEST_F(OnlineStateTest, ServerStateIsUnknownUntilTheFirstConnectionResult) {
    EXPECT_TRUE(checker->IsAvailableInternet());
    // Reachability has three states. Before the first result it is empty, which the combined query
    // treats as not reachable.
    EXPECT_FALSE(checker->IsServerReachable().has_value());
    EXPECT_FALSE(checker->IsInternetAndServerReachable());
    Messenger<>::Broadcast(CONNECTION_EVENT::CONNECTION_OPEN);
    EXPECT_TRUE(checker->IsInternetAndServerReachable());
    Messenger<>::Broadcast(CONNECTION_EVENT::CONNECTION_CLOSED);
    // An empty optional does not equal false, so this passes only when a negative result was
    // really stored.
    EXPECT_EQ(checker->IsServerReachable(), false);
}

TEST_F(OnlineStateTest, SubscribersHearOnlineAndOfflineInOrder) {
    Messenger<>::Broadcast(CONNECTION_EVENT::CONNECTION_OPEN);
    EXPECT_EQ(context->isSubscribedToOnlineListeners, true);
    Messenger<>::Broadcast(CONNECTION_EVENT::CONNECTION_CLOSED);
    // The repeated close is deliberate: going offline is passed on every time and not just on a
    // change, hence the two offline rounds expected below.
    Messenger<>::Broadcast(CONNECTION_EVENT::CONNECTION_CLOSED);
    EXPECT_EQ(calls, (std::vector<std::string>{"b1 online", "a1 online", "a2 online", "b1 offline",
                                               "a1 offline", "a2 offline", "b1 offline",
                                               "a1 offline", "a2 offline"}));
    EXPECT_EQ(context->isSubscribedToOnlineListeners, false);
}

TEST_F(OnlineStateTest, ConnectionErrorForcesEveryoneOffline) {
    Messenger<>::Broadcast(CONNECTION_EVENT::CONNECTION_OPEN);
    calls.clear();
    // The error is broadcast without a close event after it, so the error alone has to bring the
    // subscribers and the checker offline.
    Messenger<std::string>::Broadcast(CONNECTION_EVENT::CONNECTION_ERROR, std::string("boom"));
    EXPECT_EQ(calls, (std::vector<std::string>{"b1 offline", "a1 offline", "a2 offline"}));
    EXPECT_EQ(checker->IsServerReachable(), false);
    EXPECT_TRUE(log.Contains(engine::LogType::WARNING,
                             "Conn was throw error! Conn close, server not avalible!"));
}

TEST_F(OnlineStateTest, WatcherAsksForAConnectionEveryFiveSecondsWhileOffline) {
    // Six seconds is longer than the watcher's interval, so a request would have been made if the
    // unknown state counted as offline.
    Frames(6);
    EXPECT_EQ(creates, 0) << "it waits for the first connection result";
    Messenger<>::Broadcast(CONNECTION_EVENT::CONNECTION_CLOSED);
    // The extra 0.1 seconds puts the clock five frames past the first interval. Five more seconds
    // then end at 10.1, just past the second.
    Frames(5.1);
    EXPECT_EQ(creates, 1);
    Frames(5);
    EXPECT_EQ(creates, 2);
    Messenger<>::Broadcast(CONNECTION_EVENT::CONNECTION_OPEN);
    Frames(10);
    EXPECT_EQ(creates, 2) << "online: the watcher is idle";
    // Written by hand because the pending probe delivers no result. It is set before the close
    // event, so the watcher finds the server gone and the internet missing together.
    checker->availableInternet = false;
    Messenger<>::Broadcast(CONNECTION_EVENT::CONNECTION_CLOSED);
    Frames(10);
    EXPECT_EQ(creates, 2) << "no internet: nothing to ask for";
}

TEST_F(OnlineStateTest, SceneLoadsLeaveExactlyOneProbeLoop) {
    app.scenes().Register(1, "Lobby", [](engine::Scene&) {});
    // The checker survives these loads. A load that started another loop without ending the
    // earlier one would leave a count above one.
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(app.scenes().LoadScene(1));
        app.Step(0.02);
    }
    EXPECT_EQ(app.routines().CountFor(checker), 1u);
}

TEST(InternetCheckerProbe, FailedProbeMarksTheInternetUnavailable) {
    MessengerInternal::Reset();
    engine::Application app;
    int port = 0;
    auto* object = engine::GameObject::Create("InternetChecker");
    object->SetActive(false);
    auto* checker = object->AddComponent<InternetChecker>();
    {
        // The peer lives just long enough to supply a port number. Once the block ends it is gone,
        // so the probe has nobody to answer it.
        RawTcpPeer gone;
        port = gone.port();
    }
    checker->probeUrl = "http://127.0.0.1:" + std::to_string(port) + "/ping";
    object->SetActive(true);
    // The flag starts out true, so seeing it turn false shows that the failed probe was noticed.
    EXPECT_TRUE(PumpUntil(app, [&] { return !checker->availableInternet; }));
    MessengerInternal::Reset();
}

}  // namespace

}  // namespace game
