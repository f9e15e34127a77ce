/*
 * Exercises a table of events, each made of an event id and a list of strings and filed under a
 * session number. Events go in through the DAO and come out by session, with their rowids on
 * request so that a caller can delete exactly what it has read. For rows with unusual params the
 * tests prepare the database first and then insert with raw SQL.
 */
#include "game/storage/AmplitudeDAO.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "game/storage/DbTestFolder.h"
#include "support/LogCapture.h"

namespace game {

using engine::LogType;

namespace {

class AmplitudeDAOTest : public DbTestFolder {};

}  // namespace

TEST_F(AmplitudeDAOTest, ParamsComeBackAsTheirList) {
    AmplitudeDAO dao;
    ASSERT_EQ(dao.CurrID(), 1);
    dao.Insert({4, {"a", "b"}});
    dao.Insert({5, {}});
    // The list is kept as JSON text in a single column.
    EXPECT_EQ(db::ExecuteQueryWithAnswer("SELECT params FROM 'amplitude_events' WHERE id = 4;"),
              "[\"a\",\"b\"]");
    const std::vector<protocol::AmplitudeEventView> events =
        dao.GetAmplitudeEventsWhereSessionID(1);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].amplitudeEventId, 4);
    EXPECT_EQ(events[0].eventParams, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(events[1].amplitudeEventId, 5);
    EXPECT_TRUE(events[1].eventParams.empty());
    EXPECT_EQ(dao.CurrID(), 1);
}

TEST_F(AmplitudeDAOTest, EmptyOrNullParamsReadAsNoList) {
    (void)db::DBPath();
    // The columns are session_id, id and params, so these are three events of session 1. DBPath
    // has to run first, because it puts the file with this table in place.
    RunSql("INSERT INTO amplitude_events VALUES (1, 1, ''), (1, 2, 'null'), (1, 3, NULL);");
    const std::vector<protocol::AmplitudeEventView> events =
        AmplitudeDAO{}.GetAmplitudeEventsWhereSessionID(1);
    ASSERT_EQ(events.size(), 3u);
    for (const protocol::AmplitudeEventView& event : events) {
        EXPECT_TRUE(event.eventParams.empty()) << event.amplitudeEventId;
    }
}

TEST_F(AmplitudeDAOTest, NewRunTakesTheNextSessionNumber) {
    AmplitudeDAO{}.Insert({1, {"x"}});
    AmplitudeDAO second;
    // Session 1 already has a row, so a new object moves on to 2.
    EXPECT_EQ(second.CurrID(), 2);
    second.Insert({2, {"y"}});
    EXPECT_EQ(second.GetAmplitudeEventsWhereSessionID(1).size(), 1u);
    EXPECT_EQ(second.GetAmplitudeEventsWhereSessionID(2).at(0).eventParams,
              (std::vector<std::string>{"y"}));
}

TEST_F(AmplitudeDAOTest, MalformedParamsEndTheRead) {
    (void)db::DBPath();
    RunSql(
        "INSERT INTO amplitude_events VALUES (1, 1, '[\"ok\"]'), (1, 2, '[oops'), "
        "(1, 3, '[]');");
    LogCapture log;
    // Event 2 fails to parse and ends the read: event 1 is returned, the well-formed event 3 is
    // not.
    EXPECT_EQ(AmplitudeDAO{}.GetAmplitudeEventsWhereSessionID(1).size(), 1u);
    EXPECT_EQ(log.Count(LogType::EXCEPTION), 1u);
}

TEST_F(AmplitudeDAOTest, DeleteRowsRemovesOnlyTheEventsRead) {
    AmplitudeDAO dao;
    dao.Insert({1, {"a"}});
    dao.Insert({1, {"a"}});
    std::vector<int64_t> rowids;
    ASSERT_EQ(dao.GetAmplitudeEventsWhereSessionID(1, &rowids).size(), 2u);
    // Same id and params as the two rows already read, so the rowid alone tells it apart.
    dao.Insert({1, {"a"}});
    EXPECT_TRUE(dao.DeleteRows(rowids));
    EXPECT_EQ(dao.GetAmplitudeEventsWhereSessionID(1).size(), 1u);
}

TEST_F(AmplitudeDAOTest, AfterClearingEventsGoUnderSessionOne) {
    AmplitudeDAO{}.Insert({1, {}});
    AmplitudeDAO dao;
    dao.Insert({2, {}});
    dao.ClearTable();
    // This object was on session 2; clearing takes it back to 1 without a new object.
    EXPECT_EQ(dao.CurrID(), 1);
    dao.Insert({3, {}});
    const std::vector<protocol::AmplitudeEventView> events =
        dao.GetAmplitudeEventsWhereSessionID(1);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].amplitudeEventId, 3);
    EXPECT_TRUE(dao.GetAmplitudeEventsWhereSessionID(2).empty());
}

}  // namespace game
