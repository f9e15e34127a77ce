#pragma once
// Encodes RGBA pixels as JPEG, in memory or as a file written whole or not at all; saved
// pictures and page icons are kept this way.

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class JpegEncoder {
public:
    // Rows from the top, four bytes a pixel; alpha is dropped, since JPEG has none. quality is
    // 1 to 100; from 90 up colour is kept at full resolution (4:4:4), below it is halved both
    // ways (4:2:0). Empty, with the reason, when the pixels do not match the size.
    [[nodiscard]] static std::vector<uint8_t> Encode(int width, int height,
                                                     const std::vector<uint8_t>& rgba, int quality,
                                                     std::string& error);
    // False with the reason when encoding or writing fails; an earlier file at path is kept.
    [[nodiscard]] static bool Write(const std::string& path, int width, int height,
                                    const std::vector<uint8_t>& rgba, int quality,
                                    std::string& error);
};

}  // namespace engine
