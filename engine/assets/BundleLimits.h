#pragma once
// How much a bundle may hold, checked before and while its entries are read, so that a hostile
// archive cannot exhaust memory. Tests lower them to stay small.

#include <cstddef>
#include <cstdint>

namespace engine {

struct BundleLimits {
    size_t maxEntries = 4096;
    uint64_t maxEntryBytes = uint64_t{64} * 1024 * 1024;
    uint64_t maxTotalBytes = uint64_t{512} * 1024 * 1024;
};

}  // namespace engine
