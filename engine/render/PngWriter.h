#pragma once
// Encodes pixels as PNG, in memory or as a file written whole or not at all, so that a crash
// never leaves a half-written picture behind.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace engine {

class PngWriter {
public:
    struct Image {
        int width = 0;
        int height = 0;
        // 1 grey, 2 grey and alpha, 3 RGB or 4 RGBA bytes a pixel, rows from the top.
        int channels = 4;
        std::span<const uint8_t> pixels;
        // Paint and masks are long runs of one value: filtering by the row above with
        // run-length coding takes a fraction of the default's time for a slightly larger file.
        bool runs = false;
        // zlib's 0 to 9; -1 keeps its default. Content built once is worth 9.
        int compressionLevel = -1;
    };

    // The PNG bytes; empty, with the reason, when the pixels do not match the size.
    [[nodiscard]] static std::vector<uint8_t> Encode(const Image& image, std::string& error);
    [[nodiscard]] static bool Write(const std::string& path, const Image& image,
                                    std::string& error);
    // RGBA pixels with the default compression.
    [[nodiscard]] static bool Write(const std::string& path, int width, int height,
                                    const std::vector<uint8_t>& rgba, std::string& error);
};

}  // namespace engine
