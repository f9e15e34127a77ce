/*
 * Keeps the row count that the statistics tables share and builds their common SQL from the table
 * name and id column. The constructor continues the count from what is stored, subclasses insert
 * under it or advance it, and ClearTable starts it again. Reads in the subclasses hand out row
 * keys, which DeleteRows takes back.
 */
#include "game/storage/AbstractDAO.h"

#include <utility>

namespace game {

AbstractDAO::AbstractDAO(std::string TABLE, std::string idColumnName)
    : TABLE(std::move(TABLE)), idColumnName(std::move(idColumnName)) {
    // With a highest stored id of 41 the count starts at 42; an empty table or a failed read gives
    // 1.
    currId = GetTopID() + 1;
}

int32_t AbstractDAO::GetTopID() {
    const std::string query =
        "SELECT * FROM " + TABLE + " ORDER BY " + idColumnName + " DESC LIMIT 3;";
    const std::optional<DbTable> table = db::GetTable(query);
    std::string problem = "no table was read from " + TABLE;
    if (table && table->rows.empty()) {
        return 0;
    }
    if (table) {
        // SELECT * returns columns in declared order, so the id column must be declared first in
        // its table.
        const DbRow& row = table->rows.front();
        if (const int64_t* top = row.empty() ? nullptr : std::get_if<int64_t>(&row.front())) {
            return static_cast<int32_t>(*top);
        }
        problem = "the first column of " + TABLE + " is not an integer";
    }
    engine::Log::Error(">>>>> DB ERROR: GetTopID in " + TABLE + " <<<<<" + "0");
    engine::Log::Error(problem + "\n" + query);
    return 0;
}

std::optional<int64_t> AbstractDAO::GetLowestIDFrom(int64_t from) const {
    const std::optional<std::string> lowest =
        db::ExecuteQueryWithAnswer("SELECT MIN(" + idColumnName + ") FROM " + TABLE + " WHERE " +
                                   idColumnName + ">=" + std::to_string(from) + ";");
    // MIN over no rows is NULL, not a missing row, so an empty answer also means none.
    if (!lowest || lowest->empty()) {
        return std::nullopt;
    }
    try {
        return std::stoll(*lowest);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

void AbstractDAO::ClearTable() {
    if (currId <= 0) {
        return;
    }
    const std::string query =
        "DELETE FROM " + TABLE + " WHERE " + idColumnName + "<=" + std::to_string(currId) + ";";
    // Restarting the count after a failed delete would reuse ids of rows still stored.
    if (!db::ExecuteQueryWithoutAnswer(query)) {
        engine::Log::Error("DB ERROR: " + query);
        return;
    }
    currId = 1;
}

bool AbstractDAO::DeleteRows(const std::vector<int64_t>& ids) const {
    if (ids.empty()) {
        return true;
    }
    std::string list;
    for (const int64_t id : ids) {
        list += (list.empty() ? "" : ",") + std::to_string(id);
    }
    // Ids 4, 7 and 9 become IN (4,7,9), matched against the subclass's key column.
    return db::ExecuteQueryWithoutAnswer("DELETE FROM " + TABLE + " WHERE " + RowKeyColumn() +
                                         " IN (" + list + ");");
}

}  // namespace game
