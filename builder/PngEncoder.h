#pragma once
// Encodes the builder's pictures as PNG in memory, compressed hard since they are built once:
// grey region maps, grey-and-alpha outlines and RGBA frames, each with as few channels as the
// engine's decoder needs to read them back.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/DecodedImage.h"

namespace builder {

class PngEncoder {
public:
    // The image's channels choose the PNG colour type: 1 grey, 2 grey and alpha, 3 RGB, 4 RGBA.
    // None, with the reason, for an image whose pixels do not match its size.
    [[nodiscard]] static std::optional<std::vector<uint8_t>> Encode(
        const engine::DecodedImage& image, std::string& error);
};

}  // namespace builder
