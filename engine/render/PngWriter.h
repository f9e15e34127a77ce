#pragma once
// Encodes RGBA pixels as a PNG file, written whole or not at all, so that a crash never
// leaves a half-written picture behind.

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class PngWriter {
public:
    // Rows from the top, four bytes a pixel (R, G, B, A). False with the reason when the
    // pixels do not match the size or the file cannot be written.
    [[nodiscard]] static bool Write(const std::string& path, int width, int height,
                                    const std::vector<uint8_t>& rgba, std::string& error);
};

}  // namespace engine
