/*
 * Checks that start and end times come back by id range, with an end time of -1 passed through
 * unchanged.
 */
#include "game/storage/ColoringSessionDao.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "game/storage/DbTestFolder.h"

namespace game {

namespace {

class ColoringSessionDaoTest : public DbTestFolder {};

}  // namespace

TEST_F(ColoringSessionDaoTest, SessionsComeBackInIdRange) {
    ColoringSessionDao dao;
    dao.Insert({1700000000000, -1});
    dao.Insert({1700000000005, 1700000000009});
    dao.Insert({3, 4});
    // The three rows took ids 1 to 3, so the next is 4.
    EXPECT_EQ(dao.CurrID(), 4);
    std::vector<int64_t> ids;
    const std::vector<protocol::UserColoringSessionModel> sessions =
        dao.GetUserStatActions(1, 3, &ids);
    ASSERT_EQ(sessions.size(), 2u);
    EXPECT_EQ(sessions[0].startColoringTime, 1700000000000);
    EXPECT_EQ(sessions[0].endColoringTime, -1);
    EXPECT_EQ(sessions[1].endColoringTime, 1700000000009);
    // The upper bound 3 is exclusive, so the third row stays behind.
    EXPECT_EQ(ids, (std::vector<int64_t>{1, 2}));
}

}  // namespace game
