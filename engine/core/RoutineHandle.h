#pragma once
// Names one started routine, so that it can be stopped or awaited.

#include <cstdint>

namespace engine {

struct [[nodiscard]] RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

}  // namespace engine
