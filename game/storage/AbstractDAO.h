#pragma once
// The base of the statistics tables' data-access objects: the table's name and id column, and
// the count of inserts that the statistics sender reads up to and then clears. Inserts are
// posted to the storage thread; reads and deletes answer at once, or run inside a storage job.

#include <cstdint>
#include <exception>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/storage/DbRowReader.h"
#include "game/storage/db.h"

namespace game {

class AbstractDAO {
public:
    AbstractDAO(std::string TABLE, std::string idColumnName);
    virtual ~AbstractDAO() = default;

    int32_t CurrID() const { return currId; }
    // The first column of the row with the highest id, 0 for an empty table or on failure.
    int32_t GetTopID();
    // The lowest id at or above from, or none when no row is there (or on failure).
    std::optional<int64_t> GetLowestIDFrom(int64_t from) const;
    // Deletes every row whose id is at most currId and restarts the count at 1.
    void ClearTable();
    // Deletes exactly the rows whose keys a read handed out; false when the statement failed.
    bool DeleteRows(const std::vector<int64_t>& ids) const;

    const std::string TABLE;
    const std::string idColumnName;

protected:
    // The column that tells one row from another: what reads hand out and DeleteRows matches.
    virtual std::string RowKeyColumn() const { return idColumnName; }

    // Maps every row of the query's result; the first bad row ends the read with the rows
    // before it. The keys of the rows read go to readIds when it is given.
    template <typename Model, typename Map>
    std::vector<Model> ReadRows(const std::string& query, std::vector<int64_t>* readIds,
                                Map map) const {
        std::vector<Model> result;
        if (readIds != nullptr) {
            readIds->clear();
        }
        try {
            const std::optional<DbTable> table = db::GetTable(query);
            if (!table) {
                throw std::runtime_error("no table was read from " + TABLE);
            }
            const std::string key = RowKeyColumn();
            for (size_t i = 0; i < table->rows.size(); ++i) {
                const DbRowReader row(*table, i);
                Model model = map(row);
                const int64_t id = row.Integer(key);
                result.push_back(std::move(model));
                if (readIds != nullptr) {
                    readIds->push_back(id);
                }
            }
        } catch (const std::exception& error) {
            engine::Log::Exception(error);
        }
        return result;
    }

    int32_t currId = 0;
};

}  // namespace game
