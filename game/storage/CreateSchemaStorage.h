#pragma once
// The statements that create the statistics database's four tables, in the order they run.

#include <array>
#include <string_view>

namespace game {

class CreateSchemaStorage {
public:
    static const std::array<std::string_view, 4> chemas;
    // The tables the statements create, in the same order.
    static const std::array<std::string_view, 4> tables;
};

}  // namespace game
