/*
 * Stores page and book visits under ids it assigns from currId, and reads them back by range or as
 * a whole. Both reads share one row mapping and return the ids that DeleteRows matches.
 */
#include "game/storage/ColoringStatDao.h"

#include <string>

namespace game {

ColoringStatDao::ColoringStatDao() : AbstractDAO("'coloring_visits'", "id") {}

void ColoringStatDao::PutPageAttendance(const protocol::PageAttendanceModel& info) {
    // The table does not generate ids, so one must be given. The page name is bound as a
    // parameter, so quotes in it cannot break the statement.
    db::ExecuteLater(
        "INSERT INTO " + TABLE + " (id, category, timestamp, pageName) VALUES(?, ?, ?, ?);",
        {int64_t{currId}, int64_t{info.category}, std::to_string(info.eventTime),
         info.coloringName});
    // Advancing at once gives the next visit its own id even while this insert is still waiting.
    ++currId;
}

std::vector<protocol::PageAttendanceModel> ColoringStatDao::GetStatFromDB(
    int32_t from, int32_t to, std::vector<int64_t>* readIds) const {
    return Read("SELECT * FROM " + TABLE + " WHERE id >= " + std::to_string(from) + " AND id < " +
                    std::to_string(to) + " ORDER BY timestamp DESC ; ",
                readIds);
}

std::vector<protocol::PageAttendanceModel> ColoringStatDao::GetDataFromDB(
    std::vector<int64_t>* readIds) const {
    return Read("SELECT* FROM " + TABLE + " ORDER BY timestamp DESC;", readIds);
}

std::vector<protocol::PageAttendanceModel> ColoringStatDao::Read(
    const std::string& query, std::vector<int64_t>* readIds) const {
    return ReadRows<protocol::PageAttendanceModel>(query, readIds, [](const DbRowReader& row) {
        return protocol::PageAttendanceModel{row.Integer32("category"), row.NumberText("timestamp"),
                                             row.Text("pageName")};
    });
}

}  // namespace game
