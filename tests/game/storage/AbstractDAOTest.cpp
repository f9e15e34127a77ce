/*
 * Tests the row counting and deleting of AbstractDAO through UserActionStatDao on a real
 * user_actions table. A DAO reads the highest id when it is made and from then on keeps its own
 * count, the id it expects next. Rows written with RunSql go past that count, which is how the
 * tests make the table and the DAO disagree.
 */
#include "game/storage/AbstractDAO.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "game/storage/DbTestFolder.h"
#include "game/storage/UserActionStatDao.h"
#include "support/LogCapture.h"

namespace game {

using engine::LogType;

namespace {

class AbstractDAOTest : public DbTestFolder {
protected:
    void SetUp() override {
        DbTestFolder::SetUp();
        (void)db::DBPath();
    }

    // Gives the ids in ascending order, such as "1,3,5". For an empty table group_concat yields
    // NULL, which arrives here as nullopt.
    static std::optional<std::string> Ids() {
        return db::ExecuteQueryWithAnswer(
            "SELECT group_concat(id) FROM (SELECT id FROM 'user_actions' ORDER BY id);");
    }
};

}  // namespace

TEST_F(AbstractDAOTest, EmptyTableStartsTheCountAtOne) {
    UserActionStatDao dao;
    EXPECT_EQ(dao.GetTopID(), 0);
    EXPECT_EQ(dao.CurrID(), 1);
}

TEST_F(AbstractDAOTest, CountContinuesAfterTheHighestStoredId) {
    RunSql("INSERT INTO user_actions (id, actionId, eventTime) VALUES (4, 1, '1'), (9, 1, '2');");
    UserActionStatDao dao;
    EXPECT_EQ(dao.GetTopID(), 9);
    EXPECT_EQ(dao.CurrID(), 10);
}

TEST_F(AbstractDAOTest, MissingTableGivesZeroAndLogsBothLines) {
    RunSql("DROP TABLE user_actions;");
    LogCapture log;
    UserActionStatDao dao;
    EXPECT_EQ(dao.CurrID(), 1);
    EXPECT_TRUE(log.Contains(LogType::ERROR, ">>>>> DB ERROR: GetTopID in 'user_actions' <<<<<0"));
    EXPECT_TRUE(log.Contains(LogType::ERROR,
                             "no table was read from 'user_actions'\n"
                             "SELECT * FROM 'user_actions' ORDER BY id DESC LIMIT 3;"));
}

TEST_F(AbstractDAOTest, ClearTableDeletesUpToTheCountAndRestartsIt) {
    UserActionStatDao dao;
    for (int i = 0; i < 4; ++i) {
        dao.InsertStatAction({1, 100 + i});
    }
    RunSql("INSERT INTO user_actions (id, actionId, eventTime) VALUES (6, 1, '1');");
    // Four inserts moved the count from 1 to 5, and row 6 was added behind the DAO's back.
    // Clearing deletes ids up to 5, so row 6 survives although the count starts again at 1.
    ASSERT_EQ(dao.CurrID(), 5);
    ASSERT_EQ(Ids(), "1,2,3,4,6");
    dao.ClearTable();
    EXPECT_EQ(Ids(), "6");
    EXPECT_EQ(dao.CurrID(), 1);
}

TEST_F(AbstractDAOTest, ClearTableWithCountZeroDoesNothing) {
    RunSql("INSERT INTO user_actions (id, actionId, eventTime) VALUES (-1, 1, '1'), (0, 1, '2');");
    UserActionStatDao dao;
    // The highest id is 0, so the count is 1 and clearing removes both rows.
    ASSERT_EQ(dao.CurrID(), 1);
    dao.ClearTable();
    dao.ClearTable();
    EXPECT_EQ(Ids(), std::nullopt);
    EXPECT_EQ(dao.CurrID(), 1);

    RunSql("INSERT INTO user_actions (id, actionId, eventTime) VALUES (-1, 1, '1');");
    UserActionStatDao emptied;
    RunSql("UPDATE user_actions SET id = 2;");
    // A highest id of -1 gives a count of 0. Clearing then does nothing at all: the count stays 0
    // instead of restarting at 1.
    ASSERT_EQ(emptied.CurrID(), 0);
    emptied.ClearTable();
    EXPECT_EQ(Ids(), "2");
    EXPECT_EQ(emptied.CurrID(), 0);
}

TEST_F(AbstractDAOTest, FailedClearKeepsTheCount) {
    UserActionStatDao dao;
    dao.InsertStatAction({1, 100});
    RunSql("DROP TABLE user_actions;");
    LogCapture log;
    dao.ClearTable();
    EXPECT_EQ(dao.CurrID(), 2);
    EXPECT_TRUE(log.Contains(LogType::ERROR, "DB ERROR: DELETE FROM 'user_actions' WHERE id<=2;"));
}

TEST_F(AbstractDAOTest, DeleteRowsDeletesExactlyTheGivenIds) {
    UserActionStatDao dao;
    for (int i = 0; i < 5; ++i) {
        dao.InsertStatAction({i, 100 + i});
    }
    // An empty list counts as success and deletes nothing.
    EXPECT_TRUE(dao.DeleteRows({}));
    EXPECT_TRUE(dao.DeleteRows({2, 4}));
    EXPECT_EQ(Ids(), "1,3,5");
    // Deleting single rows leaves the count alone, so freed ids are not handed out again.
    EXPECT_EQ(dao.CurrID(), 6);
}

}  // namespace game
