/*
 * Checks that an image's buffer matches its stated size, then has the engine's writer encode it at
 * the highest compression level. Either failure gives no value and a message in error.
 */
#include "builder/PngEncoder.h"

#include "engine/render/PngWriter.h"

namespace builder {

std::optional<std::vector<uint8_t>> PngEncoder::Encode(const engine::DecodedImage& image,
                                                       std::string& error) {
    if (image.width <= 0 || image.height <= 0 || image.channels < 1 || image.channels > 4 ||
        image.pixels.size() != size_t(image.width) * image.height * image.channels) {
        error = "cannot encode a PNG: the pixels do not match " + std::to_string(image.width) +
                "x" + std::to_string(image.height) + "x" + std::to_string(image.channels);
        return std::nullopt;
    }
    engine::PngWriter::Image png{image.width, image.height, image.channels, image.pixels};
    png.compressionLevel = 9;
    std::vector<uint8_t> bytes = engine::PngWriter::Encode(png, error);
    // The writer reports failure by an empty result, whose reason is kept behind the prefix.
    if (bytes.empty()) {
        error = "cannot encode a PNG: " + error;
        return std::nullopt;
    }
    return bytes;
}

}  // namespace builder
