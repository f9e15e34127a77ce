/*
 * Stores three user actions and reads a range of them back by row id, expecting the newest first
 * with the matching ids.
 */
#include "game/storage/UserActionStatDao.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "game/storage/DbTestFolder.h"

namespace game {

namespace {

class UserActionStatDaoTest : public DbTestFolder {};

}  // namespace

TEST_F(UserActionStatDaoTest, ActionsComeBackLatestFirstInIdRange) {
    UserActionStatDao dao;
    dao.InsertStatAction({7, 1700000000001});
    dao.InsertStatAction({8, 1700000000002});
    dao.InsertStatAction({9, 1700000000003});
    std::vector<int64_t> ids;
    // Actions 7, 8 and 9 take rows 1, 2 and 3; the end of the range is exclusive, so row 3 stays
    // out.
    const std::vector<protocol::UserStatActionModel> actions = dao.GetUserStatActions(1, 3, &ids);
    ASSERT_EQ(actions.size(), 2u);
    EXPECT_EQ(actions[0].actionId, 8);
    EXPECT_EQ(actions[0].eventTime, 1700000000002);
    EXPECT_EQ(actions[1].actionId, 7);
    EXPECT_EQ(ids, (std::vector<int64_t>{2, 1}));
}

}  // namespace game
