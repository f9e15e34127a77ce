#pragma once
// The stored user actions; SQLite numbers the rows and currId counts the inserts.

#include <cstdint>
#include <vector>

#include "game/storage/AbstractDAO.h"
#include "protocol/UserStatActionModel.h"

namespace game {

class UserActionStatDao : public AbstractDAO {
public:
    UserActionStatDao();

    void InsertStatAction(const protocol::UserStatActionModel& userStatAction);
    // Actions with from <= id < to, latest first; their ids go to readIds, for DeleteRows.
    std::vector<protocol::UserStatActionModel> GetUserStatActions(
        int32_t from, int32_t to, std::vector<int64_t>* readIds = nullptr) const;
};

}  // namespace game
