#pragma once
// A bundle of the content catalogue (catalogue.json), which the content builder writes and the
// server reads: its name, version and size.

#include <cstdint>
#include <string>

namespace protocol {

struct CatalogueBundle {
    std::string name;
    uint32_t version = 0;
    // Bytes; the game weighs its download progress by it.
    uint64_t size = 0;
};

}  // namespace protocol
