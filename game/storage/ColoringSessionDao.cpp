/*
 * Stores finished coloring sessions and reads them back by id range, leaving the numbering of rows
 * to SQLite.
 */
#include "game/storage/ColoringSessionDao.h"

#include <string>

namespace game {

ColoringSessionDao::ColoringSessionDao() : AbstractDAO("'coloring_session'", "id") {}

// Both times are written as plain numbers, so they need no quoting; the TEXT columns turn them
// into text.
void ColoringSessionDao::Insert(const protocol::UserColoringSessionModel& sessionModel) {
    db::ExecuteLater("INSERT INTO " + TABLE + " (startColoringTime, endColoringTime) VALUES(" +
                     std::to_string(sessionModel.startColoringTime) + ", " +
                     std::to_string(sessionModel.endColoringTime) + ");");
    // Counted when the insert is posted, which may be before the row exists.
    ++currId;
}

std::vector<protocol::UserColoringSessionModel> ColoringSessionDao::GetUserStatActions(
    int32_t from, int32_t to, std::vector<int64_t>* readIds) const {
    return ReadRows<protocol::UserColoringSessionModel>(
        "SELECT * FROM " + TABLE + " WHERE id >= " + std::to_string(from) + " AND id < " +
            std::to_string(to) + " ; ",
        readIds, [](const DbRowReader& row) {
            return protocol::UserColoringSessionModel{row.NumberText("startColoringTime"),
                                                      row.NumberText("endColoringTime")};
        });
}

}  // namespace game
