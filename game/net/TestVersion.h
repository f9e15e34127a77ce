#pragma once
// The build number that development builds append to the version they report.

#include <cstdint>

namespace game {

struct TestVersion {
    int32_t version = 0;
};

}  // namespace game
