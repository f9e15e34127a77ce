#pragma once
// Decodes PNG and JPEG images from memory or from a file, refusing sizes that would take more
// memory than any page or icon needs before anything is allocated for them.

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "engine/assets/DecodedImage.h"

namespace engine {

class ImageDecoder {
public:
    static constexpr int kMaxSide = 16384;
    static constexpr int64_t kMaxPixels = int64_t{64} * 1024 * 1024;

    // The format is told by the signature. wantedChannels 0 keeps the channels as stored, 1 to
    // 4 converts; sixteen-bit PNGs come out as eight bits. None, with a reason that names the
    // image, for data that is empty, truncated, corrupt, too large or of another format.
    [[nodiscard]] static std::optional<DecodedImage> Decode(std::span<const uint8_t> bytes,
                                                            const std::string& name,
                                                            std::string& error,
                                                            int wantedChannels = 0);
    // The image is named by its path. Only a regular file is read: a link in its place, a
    // folder, a pipe or a device is refused.
    [[nodiscard]] static std::optional<DecodedImage> DecodeFile(const std::string& path,
                                                                std::string& error,
                                                                int wantedChannels = 0);

    // The same pixels with another number of channels: grey g becomes (g, g, g), colour becomes
    // its luminance, and a missing alpha is opaque. Empty when image is not consistent.
    [[nodiscard]] static DecodedImage Convert(const DecodedImage& image, int channels);
};

}  // namespace engine
