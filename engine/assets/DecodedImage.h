#pragma once
// The pixels of a decoded PNG or JPEG, eight bits a channel, as the image codecs hand them over.

#include <cstdint>
#include <vector>

namespace engine {

struct DecodedImage {
    int width = 0;
    int height = 0;
    // 1 grey, 2 grey and alpha, 3 RGB, 4 RGBA.
    int channels = 0;
    // Rows from the top, channels bytes a pixel, no padding between rows.
    std::vector<uint8_t> pixels;

    bool operator==(const DecodedImage&) const = default;
};

}  // namespace engine
