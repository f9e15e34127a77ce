#pragma once
// Writes a file whole or not at all: the bytes go to a temporary file in the same folder, which
// is flushed to disk and then renamed over the target, so an earlier file survives any failure.

#include <cstdint>
#include <cstdio>
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace engine {

class AtomicFile {
public:
    // Fills the temporary file through fill, which returns false with the reason when it fails.
    using Filler = std::function<bool(FILE* file, std::string& error)>;

    [[nodiscard]] static bool Write(const std::string& path, const Filler& fill,
                                    std::string& error);
    [[nodiscard]] static bool Write(const std::string& path, std::span<const uint8_t> bytes,
                                    std::string& error);
    [[nodiscard]] static bool Write(const std::string& path, std::string_view text,
                                    std::string& error);
};

}  // namespace engine
