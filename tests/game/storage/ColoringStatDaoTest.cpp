/*
 * Stores page visits and reads them back, either by id range or all at once, ordered by time with
 * the latest first. The ids that a read hands out are what DeleteRows takes, so visits stored
 * between the read and the delete survive. Damaged rows and a missing table are set up with raw
 * SQL, and the tests expect a shortened or empty result plus a logged exception.
 */
#include "game/storage/ColoringStatDao.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "game/storage/DbTestFolder.h"
#include "support/LogCapture.h"

namespace game {

using engine::LogType;

namespace {

class ColoringStatDaoTest : public DbTestFolder {};

// Reduces visits to their page names, so one comparison checks both which rows came back and their
// order.
std::vector<std::string> Names(const std::vector<protocol::PageAttendanceModel>& visits) {
    std::vector<std::string> names;
    for (const protocol::PageAttendanceModel& visit : visits) {
        names.push_back(visit.coloringName);
    }
    return names;
}

}  // namespace

TEST_F(ColoringStatDaoTest, VisitsComeBackLatestFirstWithTheirIds) {
    ColoringStatDao dao;
    dao.PutPageAttendance({2, 1700000000001, "page_a"});
    dao.PutPageAttendance({-1, 1700000000003, ""});
    dao.PutPageAttendance({5, 1700000000002, "page_c"});
    EXPECT_EQ(dao.CurrID(), 4);

    std::vector<int64_t> ids;
    const std::vector<protocol::PageAttendanceModel> visits = dao.GetStatFromDB(1, 4, &ids);
    ASSERT_EQ(visits.size(), 3u);
    EXPECT_EQ(visits[0].category, -1);
    EXPECT_EQ(visits[0].eventTime, 1700000000003);
    EXPECT_EQ(Names(visits), (std::vector<std::string>{"", "page_c", "page_a"}));
    // Ids follow the order of the visits, not insertion: the times end in 3, 2 and 1 for rows 2, 3
    // and 1.
    EXPECT_EQ(ids, (std::vector<int64_t>{2, 3, 1}));
    // The upper bound is exclusive, so 2 to 3 is row 2 alone, whose name is empty.
    EXPECT_EQ(Names(dao.GetStatFromDB(2, 3)), (std::vector<std::string>{""}));
    EXPECT_EQ(Names(dao.GetDataFromDB()).size(), 3u);
}

TEST_F(ColoringStatDaoTest, PageNameWithQuotesIsStoredUnchanged) {
    ColoringStatDao dao;
    dao.PutPageAttendance({1, 10, "it's a 'page'"});
    EXPECT_EQ(Names(dao.GetDataFromDB()), (std::vector<std::string>{"it's a 'page'"}));
}

TEST_F(ColoringStatDaoTest, TimeThatIsNotANumberEndsTheReadWithTheRowsBefore) {
    ColoringStatDao dao;
    dao.PutPageAttendance({1, 30, "first"});
    dao.PutPageAttendance({1, 20, "second"});
    dao.PutPageAttendance({1, 10, "last"});
    // Sorted as text, "25x" comes between "20" and "30".
    RunSql(
        "UPDATE coloring_visits SET timestamp = '25x' WHERE id = 2;"
        "INSERT INTO coloring_visits VALUES (4, 1, '22', 'after');");
    LogCapture log;
    std::vector<int64_t> ids;
    // The order is "30", "25x", "22", "10". The read stops at "25x", so the valid rows "22" and
    // "10" are not returned either. The log counts rows from 0, which makes this row 1.
    EXPECT_EQ(Names(dao.GetDataFromDB(&ids)), (std::vector<std::string>{"first"}));
    EXPECT_EQ(ids, (std::vector<int64_t>{1}));
    EXPECT_TRUE(
        log.Contains(LogType::EXCEPTION,
                     "column timestamp holds \"25x\", which is not a 64-bit integer, in row 1"));
}

TEST_F(ColoringStatDaoTest, MissingTableReadsAsEmptyAndLogs) {
    ColoringStatDao dao;
    dao.PutPageAttendance({1, 30, "first"});
    RunSql("DROP TABLE coloring_visits;");
    LogCapture log;
    EXPECT_TRUE(dao.GetStatFromDB(1, 100).empty());
    EXPECT_TRUE(log.Contains(LogType::EXCEPTION, "no table was read from 'coloring_visits'"));
}

TEST_F(ColoringStatDaoTest, DeletingTheReadRowsKeepsVisitsStoredMeanwhile) {
    ColoringStatDao dao;
    dao.PutPageAttendance({1, 10, "shipped"});
    dao.PutPageAttendance({1, 11, "shipped too"});
    std::vector<int64_t> ids;
    // CurrID is the next free id, here 3, so as an exclusive upper bound it covers every row
    // stored so far.
    ASSERT_EQ(dao.GetStatFromDB(1, dao.CurrID(), &ids).size(), 2u);
    dao.PutPageAttendance({1, 12, "stored while sending"});
    EXPECT_TRUE(dao.DeleteRows(ids));
    EXPECT_EQ(Names(dao.GetDataFromDB()), (std::vector<std::string>{"stored while sending"}));
}

}  // namespace game
