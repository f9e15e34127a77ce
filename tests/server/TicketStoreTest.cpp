/*
 * Tests the store of support requests against a database file in a temporary folder. The fixture
 * opens a fresh store before each test, and its helpers create requests and read a device's report
 * through the store's own calls. The tests follow a request through its states, which must come in
 * order: answers while it is open, then closing, then deletion. They also cover the separation of
 * devices, the limit on open requests and reading the same file through a second store.
 */
#include "server/TicketStore.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/TemporaryFolder.h"

namespace server {

namespace {

// The limit is handed to the store with each Create and BugReport call, so both must get the same
// value to agree.
constexpr size_t kMaxOpen = 3;
constexpr int64_t kNow = 1614953220000;  // 2021-03-05T14:07:00Z

class TicketStoreTest : public ::testing::Test {
protected:
    // A fatal failure here makes googletest skip the test body, so no test runs on a store that
    // did not open.
    void SetUp() override {
        ASSERT_FALSE(folder_.path().empty());
        std::string error;
        ASSERT_TRUE(store.Open(path(), error)) << error;
    }
    std::string path() const { return folder_.File("server.db"); }

    // The store reports only success, so the id is read from the first open request in the
    // device's report. Tests that use the returned id have a single request at that point; the one
    // that creates several ignores it.
    int32_t Create(const std::string& device, const std::string& topic, const std::string& text) {
        std::string error;
        EXPECT_TRUE(store.Create(device, topic, text, kNow, kMaxOpen, error)) << error;
        return Report(device).openedComplaints.front().compId;
    }
    // A failed read is recorded as a test failure and yields an empty view, which lets the test go
    // on to its own checks.
    protocol::BugReportView Report(const std::string& device) {
        std::string error;
        const auto report = store.BugReport(device, kMaxOpen, error);
        EXPECT_TRUE(report) << error;
        return report.value_or(protocol::BugReportView{});
    }

    // Declared before the store, so it is destroyed after it and the folder outlasts the store
    // that uses it.
    TemporaryFolder folder_{"colorbook-tickets"};
    TicketStore store;
};

TEST_F(TicketStoreTest, ARequestGoesFromTheParentToTheTeamAndBackUntilDeleted) {
    const int32_t id = Create("device-a", "Colors", "The red does not fill");
    protocol::BugReportView report = Report("device-a");
    ASSERT_EQ(report.openedComplaints.size(), 1u);
    EXPECT_EQ(report.openedComplaints[0].topic, "Colors");
    EXPECT_EQ(report.openedComplaints[0].status, TicketStore::kWaiting);
    EXPECT_EQ(report.openedComplaints[0].time, "2021-03-05T14:07:00Z");
    EXPECT_TRUE(report.canCreateComplaint);

    std::string error;
    // The team answers by id alone, without a device, and its message comes back with my false.
    const auto team = store.TeamAnswer(id, "Try the bucket", kNow + 60000, error);
    ASSERT_TRUE(team) << error;
    EXPECT_FALSE(team->my);
    EXPECT_EQ(Report("device-a").openedComplaints[0].status, TicketStore::kAnswered);
    const auto mine = store.Answer("device-a", id, "Thank you", kNow + 120000, error);
    ASSERT_TRUE(mine) << error;
    EXPECT_TRUE(mine->my);
    // 120000 ms are two minutes, so 14:07:00 becomes 14:09:00.
    EXPECT_EQ(mine->date, "2021-03-05T14:09:00Z");

    const auto detail = store.Detail("device-a", id, error);
    ASSERT_TRUE(detail);
    // The text given at creation counts as the first message, followed by the two answers in the
    // order they were made.
    ASSERT_EQ(detail->messages.size(), 3u);
    EXPECT_EQ(detail->messages[0].text, "The red does not fill");
    EXPECT_TRUE(detail->messages[0].my);
    EXPECT_FALSE(detail->messages[1].my);
    EXPECT_TRUE(detail->messages[2].my);

    // Deletion needs a closed request, and closing works once: a second close is refused, as are
    // answers from either side.
    EXPECT_FALSE(store.DeleteClosed("device-a", id, error)) << "an open request is not deleted";
    ASSERT_TRUE(store.CloseTicket("device-a", id, kNow, error)) << error;
    EXPECT_FALSE(store.CloseTicket("device-a", id, kNow, error));
    EXPECT_FALSE(store.Answer("device-a", id, "More", kNow, error)) << "closed";
    EXPECT_FALSE(store.TeamAnswer(id, "More", kNow, error)) << "closed";
    report = Report("device-a");
    EXPECT_TRUE(report.openedComplaints.empty());
    ASSERT_EQ(report.closedComplaints.size(), 1u);
    EXPECT_EQ(report.closedComplaints[0].status, TicketStore::kClosed);
    ASSERT_TRUE(store.DeleteClosed("device-a", id, error)) << error;
    EXPECT_TRUE(Report("device-a").closedComplaints.empty());
    // Deletion removes the request for the team's lookup by id too, not just from the device's
    // report.
    EXPECT_FALSE(store.Ticket(id, error));
}

TEST_F(TicketStoreTest, ADeviceReachesOnlyItsOwnRequests) {
    const int32_t id = Create("device-a", "Mine", "Secret text");
    std::string error;
    EXPECT_TRUE(Report("device-b").openedComplaints.empty());
    EXPECT_FALSE(store.Detail("device-b", id, error));
    EXPECT_FALSE(store.Answer("device-b", id, "Hijack", kNow, error));
    EXPECT_FALSE(store.CloseTicket("device-b", id, kNow, error));
    EXPECT_FALSE(store.Detail("", id, error)) << "no device is no device";
    // The database holds a single request, so this id belongs to none.
    EXPECT_FALSE(store.Detail("device-a", id + 1000, error));
    // Still one message: the refused answer from the other device left nothing behind.
    ASSERT_EQ(store.Detail("device-a", id, error)->messages.size(), 1u);
}

TEST_F(TicketStoreTest, OpenRequestsAreLimitedPerDeviceUntilOneIsClosed) {
    for (int i = 0; i < 3; ++i) {
        Create("device-a", "Topic " + std::to_string(i), "Text");
    }
    EXPECT_FALSE(Report("device-a").canCreateComplaint);
    std::string error;
    EXPECT_FALSE(store.Create("device-a", "Fourth", "Text", kNow, kMaxOpen, error));
    EXPECT_NE(error.find("3 open requests"), std::string::npos) << error;
    EXPECT_TRUE(Report("device-b").canCreateComplaint) << "another device is not limited";
    // Closing is enough to free a place; the closed request need not be deleted.
    ASSERT_TRUE(
        store.CloseTicket("device-a", Report("device-a").openedComplaints[0].compId, kNow, error));
    EXPECT_TRUE(Report("device-a").canCreateComplaint);
}

// Text is data: quotes and SQL stay text, and any UTF-8 comes back as sent; the requests are
// still there after the server starts again on the same file.
TEST_F(TicketStoreTest, AnyTextIsKeptAsSentAndSurvivesARestart) {
    // Pasted into a statement, the leading quote and bracket would end the value and the rest
    // would run as SQL.
    const std::string topic = "'); DROP TABLE tickets; --";
    const std::string text = "שלום 😀 \"quoted\" \\ and\nlines";
    const int32_t id = Create("device-a", topic, text);
    // The first store lets go of the file before the second opens it, as in a restart.
    store.Close();
    TicketStore again;
    std::string error;
    ASSERT_TRUE(again.Open(path(), error)) << error;
    const auto report = again.BugReport("device-a", kMaxOpen, error);
    ASSERT_TRUE(report && report->openedComplaints.size() == 1u);
    EXPECT_EQ(report->openedComplaints[0].topic, topic);
    EXPECT_EQ(again.Detail("device-a", id, error)->messages.at(0).text, text);
    // The one request is open: it is listed for true and absent for false.
    const auto listed = again.Tickets(true, error);
    ASSERT_TRUE(listed && listed->size() == 1u);
    EXPECT_EQ(listed->at(0).device, "device-a");
    EXPECT_EQ(listed->at(0).last->text, text);
    EXPECT_TRUE(again.Tickets(false, error)->empty());
}

}  // namespace

}  // namespace server
