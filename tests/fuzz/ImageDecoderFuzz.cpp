// Decodes a PNG or JPEG into as many channels as the first byte asks; what decodes must hold
// exactly its pixels, and convert to every other channel count.

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "FuzzCheck.h"
#include "FuzzRegistry.h"
#include "engine/assets/ImageDecoder.h"

namespace {

// The first byte picks the channel count and the rest is the image. A failed decode must leave a
// reason; a successful one must pass the size check here, and so must each conversion made from
// it.
bool Consistent(const engine::DecodedImage& image, int channels) {
    // Widening before multiplying keeps the product out of int overflow. A 2 by 3 image with 4
    // channels must hold 24 bytes.
    return image.width > 0 && image.height > 0 && image.channels == channels &&
           image.pixels.size() == static_cast<size_t>(image.width) *
                                      static_cast<size_t>(image.height) *
                                      static_cast<size_t>(channels);
}

void Run(std::span<const uint8_t> input) {
    if (input.empty()) {
        return;
    }
    // Gives 0 to 4, so a byte of 7 asks for 2 channels. With 0, any count from 1 to 4 is accepted
    // below.
    const int wanted = input[0] % 5;
    std::string error;
    const std::optional<engine::DecodedImage> image =
        engine::ImageDecoder::Decode(input.subspan(1), "fuzz", error, wanted);
    if (!image) {
        FuzzCheck::That(!error.empty(), "an image that does not decode gives no reason");
        return;
    }
    FuzzCheck::That(image->channels >= 1 && image->channels <= 4 &&
                        (wanted == 0 || image->channels == wanted) &&
                        Consistent(*image, image->channels),
                    "the decoded pixels do not match the size");
    // Starts from the decoded image each time and includes its own channel count, so converting to
    // the same count is covered as well.
    for (int channels = 1; channels <= 4; ++channels) {
        FuzzCheck::That(Consistent(engine::ImageDecoder::Convert(*image, channels), channels),
                        "a converted image does not match its size");
    }
}

[[maybe_unused]] const bool registered = FuzzRegistry::Add("ImageDecoderFuzz", Run);

}  // namespace
