#pragma once
// The statements that create the statistics database's four tables and the index that finds
// a session's events, in the order they run; each may run again on a database that has them.

#include <array>
#include <string_view>

namespace game {

class CreateSchemaStorage {
public:
    static const std::array<std::string_view, 5> chemas;
    // The tables the statements create, in the same order.
    static const std::array<std::string_view, 4> tables;
};

}  // namespace game
