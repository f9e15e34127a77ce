/*
 * Queues each user action as an INSERT for the storage thread and reads a half-open range of ids
 * back as models, one DbRowReader per row.
 */
#include "game/storage/UserActionStatDao.h"

#include <string>

namespace game {

UserActionStatDao::UserActionStatDao() : AbstractDAO("'user_actions'", "id") {}

void UserActionStatDao::InsertStatAction(const protocol::UserStatActionModel& userStatAction) {
    // Both values are numbers turned into digits, so the statement needs no quoting or bound
    // parameters.
    db::ExecuteLater("INSERT INTO " + TABLE + " (actionId, eventTime) VALUES(" +
                     std::to_string(userStatAction.actionId) + ", " +
                     std::to_string(userStatAction.eventTime) + ");");
    // Counts the insert when it is queued, before the row exists.
    ++currId;
}

std::vector<protocol::UserStatActionModel> UserActionStatDao::GetUserStatActions(
    int32_t from, int32_t to, std::vector<int64_t>* readIds) const {
    return ReadRows<protocol::UserStatActionModel>(
        "SELECT * FROM " + TABLE + " WHERE id >= " + std::to_string(from) + " AND id < " +
            std::to_string(to) + " ORDER BY eventTime DESC ; ",
        readIds, [](const DbRowReader& row) {
            // NumberText accepts only a text value that is a whole 64-bit number; an eventTime of
            // another kind throws.
            return protocol::UserStatActionModel{row.Integer32("actionId"),
                                                 row.NumberText("eventTime")};
        });
}

}  // namespace game
