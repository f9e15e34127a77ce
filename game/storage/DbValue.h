#pragma once
// One value of a database row and the table of rows a query reads back.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace game {

using DbBytes = std::vector<uint8_t>;

// NULL, INTEGER, REAL, TEXT and BLOB in SQLite's storage classes; also the kinds a bound
// parameter can take.
using DbValue = std::variant<std::monostate, int64_t, double, std::string, DbBytes>;

using DbRow = std::vector<DbValue>;

struct DbTable {
    std::vector<std::string> columns;
    std::vector<DbRow> rows;

    // The position of the named column, none when the result has no such column.
    std::optional<size_t> ColumnIndex(std::string_view name) const {
        for (size_t i = 0; i < columns.size(); ++i) {
            if (columns[i] == name) {
                return i;
            }
        }
        return std::nullopt;
    }
};

}  // namespace game
