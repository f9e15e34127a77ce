#pragma once
// Typed access to the named columns of one row of a DbTable; a missing column or a value of
// the wrong kind throws std::runtime_error, so that a reader can stop at the first bad row.

#include <charconv>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "game/storage/DbValue.h"

namespace game {

class DbRowReader {
public:
    DbRowReader(const DbTable& table, size_t row) : table_(table), row_(row) {}

    int64_t Integer(std::string_view column) const {
        if (const auto* integer = std::get_if<int64_t>(&Value(column))) {
            return *integer;
        }
        throw Mismatch(column, "an integer");
    }

    int32_t Integer32(std::string_view column) const {
        return static_cast<int32_t>(Integer(column));
    }

    std::string Text(std::string_view column) const {
        if (const auto* text = std::get_if<std::string>(&Value(column))) {
            return *text;
        }
        throw Mismatch(column, "a text");
    }

    // A number stored as its decimal text; the whole text must be the number.
    int64_t NumberText(std::string_view column) const {
        const std::string text = Text(column);
        int64_t number = 0;
        const char* end = text.data() + text.size();
        const auto [last, ec] = std::from_chars(text.data(), end, number);
        if (ec != std::errc() || last != end || text.empty()) {
            throw std::runtime_error("column " + std::string(column) + " holds \"" + text +
                                     "\", which is not a 64-bit integer, in row " +
                                     std::to_string(row_));
        }
        return number;
    }

    // Bytes (or text) read as UTF-8 text; NULL reads as empty.
    std::string BytesAsText(std::string_view column) const {
        const DbValue& value = Value(column);
        if (const auto* bytes = std::get_if<DbBytes>(&value)) {
            return std::string(bytes->begin(), bytes->end());
        }
        if (const auto* text = std::get_if<std::string>(&value)) {
            return *text;
        }
        if (std::holds_alternative<std::monostate>(value)) {
            return {};
        }
        throw Mismatch(column, "bytes");
    }

private:
    const DbValue& Value(std::string_view column) const {
        const std::optional<size_t> index = table_.ColumnIndex(column);
        const DbRow& row = table_.rows.at(row_);
        if (!index || *index >= row.size()) {
            throw std::runtime_error("no column " + std::string(column) + " in the result");
        }
        return row[*index];
    }

    std::runtime_error Mismatch(std::string_view column, std::string_view expected) const {
        return std::runtime_error("column " + std::string(column) + " is not " +
                                  std::string(expected) + " in row " + std::to_string(row_));
    }

    const DbTable& table_;
    size_t row_;
};

}  // namespace game
