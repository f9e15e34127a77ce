/*
 * Sends small images through the PNG encoder and back through the engine's decoder, and checks
 * that an image whose size, channels and bytes contradict each other is refused with a reason.
 */
#include "builder/PngEncoder.h"

#include <gtest/gtest.h>

#include "engine/assets/ImageDecoder.h"

namespace builder {

namespace {

TEST(PngEncoderTest, EveryChannelCountReadsBackAsStored) {
    for (int channels : {1, 2, 3, 4}) {
        engine::DecodedImage image{.width = 5, .height = 3, .channels = channels, .pixels = {}};
        for (int i = 0; i < 5 * 3 * channels; ++i) {
            // Steps of 7 make neighbouring channels differ, so a swapped one shows. The last RGBA
            // byte, 59 * 7 = 413, wraps to 157.
            image.pixels.push_back(uint8_t(i * 7));
        }
        std::string error;
        const auto bytes = PngEncoder::Encode(image, error);
        ASSERT_TRUE(bytes) << error;
        const auto decoded = engine::ImageDecoder::Decode(*bytes, "test", error);
        ASSERT_TRUE(decoded) << error;
        EXPECT_EQ(*decoded, image) << channels << " channels";
    }
}

TEST(PngEncoderTest, PixelsThatDoNotMatchTheSizeAreRefused) {
    struct Case {
        int width;
        int height;
        int channels;
        size_t bytes;
    };
    // A matching byte count is not enough: only the first case is short (15 of 16), while five
    // channels with the right 20 bytes must fail too.
    for (const Case& c :
         {Case{4, 4, 1, 15}, Case{0, 4, 1, 0}, Case{2, 2, 5, 20}, Case{2, 2, 0, 0}}) {
        engine::DecodedImage image{.width = c.width,
                                   .height = c.height,
                                   .channels = c.channels,
                                   .pixels = std::vector<uint8_t>(c.bytes)};
        std::string error;
        EXPECT_FALSE(PngEncoder::Encode(image, error)) << c.width << "x" << c.height;
        EXPECT_NE(error.find("do not match"), std::string::npos) << error;
    }
}

}  // namespace

}  // namespace builder
