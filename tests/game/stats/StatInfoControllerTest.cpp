/*
 * Drives the usage statistics collector with a real database and a listening messenger, and checks
 * where each record ends up: in an envelope when the server is reachable, in a table when it is
 * not. The fixture parses every outgoing message into sent, which Sent and SentRecords unpack,
 * while Rows and Table look at the database. Upload tests broadcast LOGIN_SUCCESS and then call
 * Frame repeatedly, since batches are read on the storage thread and leave over several frames.
 * Messenger, UsageDelivery and InternetChecker::Instance are static state, so TearDown puts them
 * back.
 */
#include "game/events/CommandEvents.h"
#include "game/stats/StatInfoController.h"

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "game/core/Messenger.h"
#include "game/events/ConnectionEvent.h"
#include "game/events/SceneLoaderEvents.h"
#include "game/net/InternetChecker.h"
#include "game/net/UsageDelivery.h"
#include "game/stats/DeliveryWindow.h"
#include "protocol/CommandEnums.h"
#include "support/LogCapture.h"
#include "tests/game/storage/DbTestFolder.h"

namespace game {

namespace {

// These four are the command numbers of the envelopes, one for each kind of record; Sent picks
// envelopes by them.
constexpr int kPages = 9001;
constexpr int kActions = 9002;
constexpr int kSessions = 9003;
constexpr int kEvents = 9004;
// These two are values of amplitudeEventId, not commands, and appear inside kEvents envelopes and
// in the amplitude_events table.
constexpr int kSessionStart = 21;
constexpr int kSessionEnd = 22;

class StatInfoControllerTest : public DbTestFolder {
protected:
    void SetUp() override {
        DbTestFolder::SetUp();
        MessengerInternal::Reset();
        // The listener is registered before any collector exists, so no envelope can be missed. It
        // captures this, which is why TearDown resets the messenger before the fixture goes away.
        Messenger<std::string>::AddListener(
            CONNECTION_EVENT::SEND_MESSAGE,
            [this](const std::string& text) { sent.push_back(nlohmann::json::parse(text)); });
        app = std::make_unique<engine::Application>();
    }
    void TearDown() override {
        // The application goes first, so its components are destroyed while the messenger and the
        // database folder still exist. OnLinkChanged can store records that await an answer, so
        // Forget runs before it.
        app.reset();
        UsageDelivery::Forget();
        UsageDelivery::OnLinkChanged();
        InternetChecker::Instance = nullptr;
        MessengerInternal::Reset();
        DbTestFolder::TearDown();
    }

    // One frame, once the storage thread has answered what it was asked before it: its answers
    // reach the frame loop at the start of the next frame.
    void Frame(double seconds = 1.0 / 60) {
        db::Flush();
        app->Step(seconds);
    }

    // The collector after its first frame.
    StatInfoController* Create() {
        auto* controller =
            engine::GameObject::Create("StatInfoController")->AddComponent<StatInfoController>();
        app->Step(1.0 / 60);
        return controller;
    }

    // A checker that never probes: its state is what the test sets. Online is a logged-in link
    // to a server that says nothing about usage answers, unless acknowledging.
    void SetOnline(bool online, bool acknowledging = false) {
        if (online) {
            UsageDelivery::OnLogin(acknowledging ? R"({"acknowledgesUsage":true})" : "");
        } else {
            UsageDelivery::OnLinkChanged();
        }
        // The checker is made once and reused, so later calls only switch its flags.
        // availableInternet stays true in both states: offline here means that the server cannot
        // be reached.
        if (!checker) {
            auto* object = engine::GameObject::Create("InternetChecker");
            object->SetActive(false);
            checker = object->AddComponent<InternetChecker>();
            InternetChecker::Instance = checker;
        }
        checker->availableInternet = true;
        checker->availableServer = online;
    }

    // The records of each envelope with that command, one list per envelope.
    std::vector<nlohmann::json> Sent(int command) const {
        std::vector<nlohmann::json> result;
        for (const nlohmann::json& envelope : sent) {
            EXPECT_EQ(envelope["commandFamily"], 9);
            if (envelope["command"] == command) {
                // The data field is itself JSON text inside the JSON envelope, so it needs a
                // second parse.
                result.push_back(nlohmann::json::parse(envelope["data"].get<std::string>()));
            }
        }
        return result;
    }
    // Counts records rather than envelopes: two batches of 99 and 100 give 199 here, but a size of
    // 2 from Sent.
    size_t SentRecords(int command) const {
        size_t count = 0;
        for (const nlohmann::json& batch : Sent(command)) {
            count += batch.size();
        }
        return count;
    }

    static int64_t Rows(const std::string& table) {
        // A query without an answer makes value() throw, which fails the test instead of passing
        // for an empty table.
        return std::stoll(db::ExecuteQueryWithAnswer("SELECT COUNT(*) FROM " + table).value());
    }
    static std::vector<DbRow> Table(const std::string& query) {
        return db::GetTable(query).value().rows;
    }
    static void ExpectTablesEmpty() {
        for (const char* table :
             {"coloring_visits", "user_actions", "coloring_session", "amplitude_events"}) {
            EXPECT_EQ(Rows(table), 0) << table;
        }
    }

    LogCapture log;
    std::unique_ptr<engine::Application> app;
    InternetChecker* checker = nullptr;
    std::vector<nlohmann::json> sent;
};

TEST_F(StatInfoControllerTest, FirstFrameStartsTheSessionAndLogsIt) {
    StatInfoController* controller = Create();
    EXPECT_EQ(StatInfoController::Instance, controller);
    EXPECT_EQ(controller->gameObject()->scene(), &app->scenes().persistentScene());
    EXPECT_GT(controller->sessionID, 0);
    EXPECT_TRUE(
        log.Contains(engine::LogType::LOG, "sessionID=" + std::to_string(controller->sessionID)));
    ASSERT_TRUE(controller->sessionStart.has_value());
    EXPECT_EQ(controller->sessionStart->amplitudeEventId, kSessionStart);
    ASSERT_EQ(controller->sessionStart->eventParams.size(), 2u);
    EXPECT_EQ(controller->sessionStart->eventParams[0], std::to_string(controller->sessionID));

    auto* second = engine::GameObject::Create("Second")->AddComponent<StatInfoController>();
    app->Step(1.0 / 60);
    EXPECT_EQ(StatInfoController::Instance, controller) << "a second copy stays inert";
    // The second copy has had its first frame by now, yet a session ID of 0 shows that it started
    // no session.
    EXPECT_EQ(second->sessionID, 0);
}

TEST_F(StatInfoControllerTest, OfflinePageClickStoresVisitActionAndEvent) {
    StatInfoController* controller = Create();
    // The callback turns a book name into the category number that is stored, with -1 for an
    // unknown book, so "animals" is expected as 0 below.
    controller->bookIndex = [](const std::string& book) { return book == "animals" ? 0 : -1; };
    Messenger<std::string, std::string>::Broadcast("pageEvent", "animals", "0_animals");

    EXPECT_TRUE(sent.empty());
    // One page click leaves a trace in three tables and also opens a coloring session in the
    // queue.
    const auto visits = Table("SELECT category, pageName FROM coloring_visits");
    ASSERT_EQ(visits.size(), 1u);
    EXPECT_EQ(std::get<int64_t>(visits[0][0]), 0);
    EXPECT_EQ(std::get<std::string>(visits[0][1]), "0_animals");
    const auto actions = Table("SELECT actionId FROM user_actions");
    ASSERT_EQ(actions.size(), 1u);
    EXPECT_EQ(std::get<int64_t>(actions[0][0]), 19) << "TO_COLORING";
    const auto events = controller->amplitudeDao->GetAmplitudeEventsWhereSessionID(
        controller->amplitudeDao->CurrID());
    // Offline, the click event is stored by itself. The session start stays in memory until a
    // pause stores it or a live event takes it along.
    ASSERT_EQ(events.size(), 1u) << "the session start stays pending";
    EXPECT_EQ(events[0].amplitudeEventId, 13) << "CLICK_ON_COLORING_PAGE";
    ASSERT_EQ(events[0].eventParams.size(), 3u);
    EXPECT_EQ(events[0].eventParams[0], std::to_string(controller->sessionID));
    EXPECT_EQ(events[0].eventParams[2], "0_animals");
    ASSERT_EQ(controller->sessionsQueue.size(), 1u);
    // An end time of -1 marks a session that is still open.
    EXPECT_EQ(controller->sessionsQueue.front().endColoringTime, -1);
}

TEST_F(StatInfoControllerTest, OnlineSendsAtOnceWithTheSessionStartFirst) {
    SetOnline(true);
    StatInfoController* controller = Create();
    controller->AddUserAction(USER_STAT_ACTION::OPEN_CATALOG);
    controller->AddAmplitudeEvent(AMPLITUDE_EVENT_TYPE::CLICKED_ON_CATALOG, {"animals"});
    controller->AddAmplitudeEvent(AMPLITUDE_EVENT_TYPE::CLICK_ON_PARENTS_PAGE);

    ASSERT_EQ(Sent(kActions).size(), 1u);
    EXPECT_EQ(Sent(kActions)[0][0]["actionId"], 3);
    const auto events = Sent(kEvents);
    // Two events were added, but the first one pushes the waiting session start out ahead of
    // itself, which makes three envelopes of one record each.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0][0]["amplitudeEventId"], kSessionStart);
    EXPECT_EQ(events[1][0]["amplitudeEventId"], 5);
    const std::vector<std::string> params = events[1][0]["eventParams"];
    // The caller passed one parameter. The collector puts two of its own in front, the first being
    // the session ID, so "animals" lands at index 2.
    ASSERT_EQ(params.size(), 3u);
    EXPECT_EQ(params[0], std::to_string(controller->sessionID));
    EXPECT_EQ(params[2], "animals");
    EXPECT_EQ(events[2][0]["amplitudeEventId"], 11);
    // Once sent, the session start is dropped from memory, so the second event did not repeat it.
    EXPECT_FALSE(controller->sessionStart.has_value());
    EXPECT_TRUE(log.Contains(engine::LogType::LOG, "UserAction: OPEN_CATALOG"));
    EXPECT_TRUE(log.Contains(engine::LogType::LOG, "AmplitudeEvent: CLICKED_ON_CATALOG"));
    ExpectTablesEmpty();
}

TEST_F(StatInfoControllerTest, BookVisitRecordsChangeCatalogAndAnEmptyPageOnly) {
    StatInfoController* controller = Create();
    Messenger<std::string>::Broadcast(SceneLoaderEvents::LOAD_CATALOG, std::string("dinosaurs"));

    const auto visits = Table("SELECT category, pageName FROM coloring_visits");
    ASSERT_EQ(visits.size(), 1u);
    EXPECT_EQ(std::get<int64_t>(visits[0][0]), -1) << "no book configuration yet";
    EXPECT_EQ(std::get<std::string>(visits[0][1]), "");
    const auto actions = Table("SELECT actionId FROM user_actions");
    ASSERT_EQ(actions.size(), 1u);
    EXPECT_EQ(std::get<int64_t>(actions[0][0]), 21) << "CHANGE_CATALOG";
    // Unlike a page click, changing the book adds no event and opens no coloring session.
    EXPECT_EQ(Rows("amplitude_events"), 0);
    EXPECT_TRUE(controller->sessionsQueue.empty());
}

TEST_F(StatInfoControllerTest, ReturnToCatalogEndsTheOldestSession) {
    for (const bool online : {true, false}) {
        SCOPED_TRACE(online ? "online" : "offline");
        SetOnline(online);
        StatInfoController* controller = Create();
        // The entries are start and end times, oldest in front. Returning to the catalog closes
        // the one begun at 100 and leaves the one begun at 200 open.
        controller->sessionsQueue = {{100, -1}, {200, -1}};
        controller->AddUserAction(USER_STAT_ACTION::TO_CATALOG_INSIDE);

        ASSERT_EQ(controller->sessionsQueue.size(), 1u);
        EXPECT_EQ(controller->sessionsQueue.front().startColoringTime, 200);
        if (online) {
            ASSERT_EQ(Sent(kSessions).size(), 1u);
            EXPECT_EQ(Sent(kSessions)[0][0]["startColoringTime"], 100);
            EXPECT_GT(Sent(kSessions)[0][0]["endColoringTime"].get<int64_t>(), 0);
        } else {
            const auto rows =
                Table("SELECT startColoringTime, endColoringTime FROM coloring_session");
            ASSERT_EQ(rows.size(), 1u);
            // The times are kept as text in this table, so they are read as strings; an int64_t
            // here would throw.
            EXPECT_EQ(std::get<std::string>(rows[0][0]), "100");
            EXPECT_NE(std::get<std::string>(rows[0][1]), "-1");
        }
        // The count is 0 after the online pass and 1 after the offline one. With the queue empty,
        // the same action must change neither the table nor the sent envelopes.
        const int64_t stored = Rows("coloring_session");
        controller->sessionsQueue.clear();
        controller->AddUserAction(USER_STAT_ACTION::TO_CATALOG_INSIDE);
        EXPECT_EQ(Sent(kSessions).size(), online ? 1u : 0u) << "no open session, nothing ended";
        EXPECT_EQ(Rows("coloring_session"), stored);

        // The old collector has to go before the next pass creates its own, since a second copy
        // beside a living Instance stays inert. The envelopes and rows are cleared so that the
        // next pass counts from zero.
        controller->gameObject()->DestroyNow();
        EXPECT_EQ(StatInfoController::Instance, nullptr);
        sent.clear();
        db::ExecuteQueryWithoutAnswer("DELETE FROM coloring_session;");
    }
}

TEST_F(StatInfoControllerTest, PauseStoresTheOpenSessionEvenOnline) {
    SetOnline(true);
    StatInfoController* controller = Create();
    controller->sessionsQueue = {{100, -1}};
    app->SetPaused(true);
    app->DeliverQuit();

    // On pause the coloring session goes to the table even with the server available, while the
    // events are still sent live.
    EXPECT_TRUE(Sent(kSessions).empty());
    const auto rows = Table("SELECT startColoringTime FROM coloring_session");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(std::get<std::string>(rows[0][0]), "100");
    const auto events = Sent(kEvents);
    ASSERT_EQ(events.size(), 2u) << "a quit while paused records nothing more";
    EXPECT_EQ(events[0][0]["amplitudeEventId"], kSessionStart);
    EXPECT_EQ(events[1][0]["amplitudeEventId"], kSessionEnd);
}

TEST_F(StatInfoControllerTest, QuitStoresTheSessionOfflineAndTheSessionStartOnlyOnce) {
    StatInfoController* controller = Create();
    controller->sessionsQueue = {{100, -1}};
    app->SetPaused(true);
    app->SetPaused(false);
    app->DeliverQuit();

    EXPECT_TRUE(sent.empty());
    // The pause already moved the coloring session out of the queue, so the later quit has none to
    // store again.
    EXPECT_EQ(Rows("coloring_session"), 1);
    const auto events = Table("SELECT id FROM amplitude_events");
    // The pause stores the session start and a session end, and the quit after the resume adds
    // only another end, which gives 21, 22, 22. The id column holds the kind of event, not a row
    // number.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(std::get<int64_t>(events[0][0]), kSessionStart);
    EXPECT_EQ(std::get<int64_t>(events[1][0]), kSessionEnd);
    EXPECT_EQ(std::get<int64_t>(events[2][0]), kSessionEnd) << "the quit after the resume";

    // Stored once, it is the upload's to send: a live event does not repeat it.
    SetOnline(true);
    controller->AddAmplitudeEvent(AMPLITUDE_EVENT_TYPE::CLEARED_CANVAS);
    ASSERT_EQ(Sent(kEvents).size(), 1u);
    EXPECT_EQ(Sent(kEvents)[0][0]["amplitudeEventId"], 18);
}

TEST_F(StatInfoControllerTest, UploadAfterLoginSendsEverythingInBatchesOnce) {
    StatInfoController* controller = Create();
    for (int i = 0; i < 250; ++i) {
        // Called directly with an empty page name, this stores only a visit: the action table ends
        // up with just the OPEN_CATALOG record below.
        controller->OnPageClick("animals", "");
    }
    controller->AddUserAction(USER_STAT_ACTION::OPEN_CATALOG);
    controller->sessionsQueue = {{100, -1}};
    // The pause stores three things: the open coloring session, the session start and a session
    // end. The last two and the 149 tool events make the 151 rows expected below.
    app->SetPaused(true);
    app->SetPaused(false);
    for (int i = 0; i < 149; ++i) {
        controller->AddAmplitudeEvent(AMPLITUDE_EVENT_TYPE::SELECTED_TOOL, {"pencil"});
    }
    ASSERT_EQ(Rows("amplitude_events"), 151);
    ASSERT_TRUE(sent.empty());

    SetOnline(true);
    Messenger<>::Broadcast(protocol::USER_COMMAND::LOGIN_SUCCESS);
    EXPECT_TRUE(sent.empty()) << "the batches are read on the storage thread";
    for (size_t frame = 1; frame <= 3; ++frame) {
        Frame();
        EXPECT_EQ(Sent(kPages).size(), frame) << "one batch a frame";
    }
    // The first three frames carried the page visits; these leave time for the actions, the
    // coloring session and the events.
    for (int i = 0; i < 3; ++i) {
        Frame();
    }
    const auto pages = Sent(kPages);
    ASSERT_EQ(pages.size(), 3u);
    // Ids begin at 1, so the first range [0, 100) holds 99 of them.
    EXPECT_EQ(pages[0].size(), 99u);
    // Ids 1 to 250 fall into the ranges [0, 100), [100, 200) and [200, 300), so the batches hold
    // 99, 100 and 51 records.
    EXPECT_EQ(SentRecords(kPages), 250u);
    EXPECT_EQ(SentRecords(kActions), 1u);
    EXPECT_EQ(SentRecords(kSessions), 1u);
    const auto events = Sent(kEvents);
    ASSERT_EQ(events.size(), 3u);
    ASSERT_EQ(events[0].size(), 1u) << "the session start goes alone, first";
    EXPECT_EQ(events[0][0]["amplitudeEventId"], kSessionStart);
    // With the start sent alone, 150 of the 151 events remain and split into 100 and 50.
    EXPECT_EQ(events[1].size(), 100u);
    EXPECT_EQ(events[2].size(), 50u);
    EXPECT_EQ(log.Count(engine::LogType::LOG, "ALL STAT SENT"), 1u);
    ExpectTablesEmpty();

    const size_t envelopes = sent.size();
    Messenger<>::Broadcast(protocol::USER_COMMAND::LOGIN_SUCCESS);
    for (int i = 0; i < 3; ++i) {
        Frame();
    }
    EXPECT_EQ(sent.size(), envelopes) << "a second login has nothing left to send";
    // An upload that finds nothing still runs to its end and logs the line again.
    EXPECT_EQ(log.Count(engine::LogType::LOG, "ALL STAT SENT"), 2u);
}

// A link that goes down mid-upload takes only what it had been handed; the rest stays stored.
TEST_F(StatInfoControllerTest, ALinkLostMidUploadKeepsWhatItWasNotHanded) {
    StatInfoController* controller = Create();
    for (int i = 0; i < 450; ++i) {
        controller->OnPageClick("animals", "");
    }
    SetOnline(true);
    Messenger<>::Broadcast(protocol::USER_COMMAND::LOGIN_SUCCESS);
    Frame();
    Frame();
    // Two frames carry the ranges [0, 100) and [100, 200), that is 99 + 100 records. This server
    // gives no answers, so those rows leave the table once they are handed over.
    ASSERT_EQ(SentRecords(kPages), 199u);
    SetOnline(false);
    // Three more batches would fit into these frames, so a count that stays at 199 means the
    // upload really stopped.
    for (int i = 0; i < 6; ++i) {
        Frame();
    }
    EXPECT_EQ(SentRecords(kPages), 199u);
    EXPECT_EQ(Rows("coloring_visits"), 450 - 199);
}

// With a server that answers each batch, a batch leaves the table on its answer only: a batch
// the server could not keep and every batch the link lost before their answer are sent again
// after the next login, and a record sent at once that the link lost is stored.
TEST_F(StatInfoControllerTest, WithAnsweringServerRowsGoOnTheAnswerOnly) {
    StatInfoController* controller = Create();
    // Ids 1 to 699 make seven batches, the first of 99 and six of 100.
    for (int i = 0; i < 699; ++i) {
        controller->OnPageClick("animals", "");
    }
    SetOnline(true, true);
    Messenger<>::Broadcast(protocol::USER_COMMAND::LOGIN_SUCCESS);
    for (int i = 0; i < 10; ++i) {
        Frame();
    }
    ASSERT_EQ(Sent(kPages).size(), DeliveryWindow::kBatchesInFlight)
        << "no more batches travel at once than the window holds";
    // Being sent is not enough here: without an answer not one row has left the table.
    EXPECT_EQ(Rows("coloring_visits"), 699);
    // Answers are matched to batches in sending order. The first batch of 99 is confirmed and
    // deleted, while the second is refused and keeps its 100 rows.
    UsageDelivery::OnReceipt("true");
    UsageDelivery::OnReceipt("false");
    EXPECT_EQ(Rows("coloring_visits"), 699 - 99);
    for (int i = 0; i < 10; ++i) {
        Frame();
    }
    EXPECT_EQ(Sent(kPages).size(), DeliveryWindow::kBatchesInFlight)
        << "after a batch is lost the upload sends nothing more";
    // This answers the third batch, so its 100 rows go as well. It has to come before the action
    // is added, which then waits for an answer of its own.
    UsageDelivery::OnReceipt("true");
    controller->AddUserAction(USER_STAT_ACTION::OPEN_CATALOG);
    EXPECT_EQ(SentRecords(kActions), 1u);
    // An action sent live is held in memory while it waits, so the table stays empty until the
    // link is lost.
    EXPECT_EQ(Rows("user_actions"), 0);
    SetOnline(false);
    // The confirmed batches are the first and the third, 99 + 100 rows. The other 500 are what the
    // next login has to send.
    EXPECT_EQ(Rows("coloring_visits"), 699 - 199);
    EXPECT_EQ(Rows("user_actions"), 1) << "the action the link lost is stored";

    sent.clear();
    SetOnline(true, true);
    Messenger<>::Broadcast(protocol::USER_COMMAND::LOGIN_SUCCESS);
    // Each round confirms everything under way and then gives the upload a frame to send more. The
    // fixed number of rounds keeps a stuck upload from hanging the test.
    for (int round = 0; round < 20; ++round) {
        while (UsageDelivery::pending() > 0) {
            UsageDelivery::OnReceipt("true");
        }
        Frame();
    }
    EXPECT_EQ(SentRecords(kPages), 500u);
    EXPECT_EQ(SentRecords(kActions), 1u);
    ExpectTablesEmpty();
}

TEST_F(StatInfoControllerTest, EmptyDatabaseSendsNothingButFinishes) {
    SetOnline(true);
    Create();
    Messenger<>::Broadcast(protocol::USER_COMMAND::LOGIN_SUCCESS);
    Frame();
    // The collector still holds its session start in memory, but a login alone does not send it:
    // the upload takes stored rows only.
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(log.Count(engine::LogType::LOG, "ALL STAT SENT"), 1u);
}

TEST_F(StatInfoControllerTest, UploadWaitsForTheBookCache) {
    StatInfoController* controller = Create();
    controller->AddUserAction(USER_STAT_ACTION::OPEN_CATALOG);
    bool ready = false;
    // While this callback returns false the upload is held back, although the login has already
    // been heard.
    controller->bookInfoCacheReady = [&ready] { return ready; };
    SetOnline(true);
    Messenger<>::Broadcast(protocol::USER_COMMAND::LOGIN_SUCCESS);
    Frame();
    Frame();
    EXPECT_TRUE(sent.empty());
    ready = true;
    Frame();
    Frame();
    EXPECT_EQ(SentRecords(kActions), 1u);
    // The callback refers to the local variable ready, while the collector lives until TearDown,
    // so it is removed before that variable goes out of scope.
    controller->bookInfoCacheReady = nullptr;
}

// SQLite keeps numbering after deletes, so an id can lie above the count of this run's inserts.
TEST_F(StatInfoControllerTest, RowsNumberedAboveTheInsertCountAreSentToo) {
    // Called for its effect, as the result is dropped: the tables have to exist before RunSql
    // writes to them.
    db::DBPath();
    RunSql(
        "INSERT INTO user_actions (id, actionId, eventTime) VALUES (500, 3, '1');"
        "DELETE FROM user_actions;");
    StatInfoController* controller = Create();
    controller->AddUserAction(USER_STAT_ACTION::OPEN_PARENTS_PAGE);
    // The deleted row 500 pushes the next id to 501 although this run inserted a single row. An
    // upload bounded by the number of inserts would stop long before it.
    ASSERT_EQ(std::get<int64_t>(Table("SELECT id FROM user_actions")[0][0]), 501);

    SetOnline(true);
    Messenger<>::Broadcast(protocol::USER_COMMAND::LOGIN_SUCCESS);
    Frame();
    ASSERT_EQ(Sent(kActions).size(), 1u);
    EXPECT_EQ(Sent(kActions)[0][0]["actionId"], 11);
    EXPECT_EQ(Rows("user_actions"), 0);
}

TEST_F(StatInfoControllerTest, SparseIdsAreReachedWithoutWalkingEveryEmptyRange) {
    db::DBPath();
    // Walking every range of 100 up to two billion would not end within the test's life.
    RunSql(
        "INSERT INTO user_actions (id, actionId, eventTime) VALUES (7, 3, '1');"
        "INSERT INTO user_actions (id, actionId, eventTime) VALUES (2000000000, 9, '2');");
    Create();
    SetOnline(true);
    Messenger<>::Broadcast(protocol::USER_COMMAND::LOGIN_SUCCESS);
    // Two batches are due, id 7 in the first range and id 2000000000 in a far one, so three frames
    // suffice only if the gap is skipped.
    for (int frame = 0; frame < 3; ++frame) {
        Frame(0.02);
    }
    ASSERT_EQ(Sent(kActions).size(), 2u);
    EXPECT_EQ(Sent(kActions)[0][0]["actionId"], 3);
    EXPECT_EQ(Sent(kActions)[1][0]["actionId"], 9);
    EXPECT_EQ(Rows("user_actions"), 0);
}

TEST_F(StatInfoControllerTest, DestroyedCollectorHearsNothingMore) {
    StatInfoController* controller = Create();
    controller->gameObject()->DestroyNow();
    EXPECT_EQ(StatInfoController::Instance, nullptr);
    Messenger<std::string, std::string>::Broadcast("pageEvent", "animals", "0_animals");
    Messenger<std::string>::Broadcast(SceneLoaderEvents::LOAD_CATALOG, std::string("animals"));
    Messenger<>::Broadcast(protocol::USER_COMMAND::LOGIN_SUCCESS);
    EXPECT_EQ(Rows("coloring_visits"), 0);
    // The messenger warns when a broadcast finds no listener, so one warning for each key proves
    // that all three subscriptions ended with the collector.
    for (const char* key :
         {"pageEvent", "SceneLoaderEvents_LOAD_CATALOG", "USER_COMMAND_LOGIN_SUCCESS"}) {
        EXPECT_TRUE(log.Contains(engine::LogType::WARNING, std::string("Broadcasting message ") +
                                                               key + " but no listener found."))
            << key;
    }
}

}  // namespace

}  // namespace game
