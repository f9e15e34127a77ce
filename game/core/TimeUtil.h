#pragma once
// The clock of every statistics record.

#include <cstdint>

namespace game {

class TimeUtil {
public:
    // Current UTC time as Unix time in milliseconds.
    static int64_t Now();
};

}  // namespace game
