#pragma once
// The build number that development builds append to the version they report.

#include <cstdint>

struct TestVersion {
    int32_t version = 0;
};
