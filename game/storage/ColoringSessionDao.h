#pragma once
// The stored coloring sessions; SQLite numbers the rows and currId counts the inserts.

#include <cstdint>
#include <vector>

#include "game/storage/AbstractDAO.h"
#include "protocol/UserColoringSessionModel.h"

namespace game {

class ColoringSessionDao : public AbstractDAO {
public:
    ColoringSessionDao();

    void Insert(const protocol::UserColoringSessionModel& sessionModel);
    // Sessions with from <= id < to; their ids go to readIds, for DeleteRows.
    std::vector<protocol::UserColoringSessionModel> GetUserStatActions(
        int32_t from, int32_t to, std::vector<int64_t>* readIds = nullptr) const;
};

}  // namespace game
