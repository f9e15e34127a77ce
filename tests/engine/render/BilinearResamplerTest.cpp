#include "engine/render/BilinearResampler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace engine {
namespace {

// Bilinear filtering as the textbook has it, in floating point, edges held to the box.
std::array<float, 4> Reference(const std::vector<uint8_t>& picture, int width, const TexelBox& box,
                               float x, float y) {
    const float sx = x - 0.5f;
    const float sy = y - 0.5f;
    const int column = static_cast<int>(std::floor(sx));
    const int row = static_cast<int>(std::floor(sy));
    const float fx = sx - std::floor(sx);
    const float fy = sy - std::floor(sy);
    const auto texel = [&](int c, int r, int channel) {
        c = std::clamp(c, box.left, box.right - 1);
        r = std::clamp(r, box.top, box.bottom - 1);
        return static_cast<float>(picture[(static_cast<size_t>(r) * width + c) * 4 + channel]);
    };
    std::array<float, 4> result{};
    for (int channel = 0; channel < 4; ++channel) {
        const float top =
            texel(column, row, channel) * (1 - fx) + texel(column + 1, row, channel) * fx;
        const float bottom =
            texel(column, row + 1, channel) * (1 - fx) + texel(column + 1, row + 1, channel) * fx;
        result[channel] = top * (1 - fy) + bottom * fy;
    }
    return result;
}

// Lines across a picture at every slant, long enough for the eight-at-a-time path, reaching
// past the box's edges where samples are held to them.
TEST(BilinearResamplerTest, SampledLinesMatchPlainBilinearFiltering) {
    constexpr int kWidth = 37;
    constexpr int kHeight = 29;
    std::mt19937 random(11);
    std::vector<uint8_t> picture(kWidth * kHeight * 4);
    for (uint8_t& byte : picture) {
        byte = static_cast<uint8_t>(random());
    }
    // Some texels wholly clear, as between a sun's rays.
    for (int i = 0; i < kWidth * kHeight; i += 3) {
        picture[i * 4 + 3] = 0;
    }
    const TexelBox box{2, 1, 33, 27};
    std::uniform_real_distribution<float> place(-4, 40);
    std::uniform_real_distribution<float> step(-1.5f, 1.5f);
    std::vector<uint8_t> out(64 * 4);
    for (int line = 0; line < 300; ++line) {
        const float x = place(random);
        const float y = place(random) * kHeight / kWidth;
        const float stepX = step(random);
        const float stepY = step(random);
        BilinearResampler::SampleLine(picture.data(), kWidth, box, x, y, stepX, stepY, 64,
                                      out.data());
        for (int i = 0; i < 64; ++i) {
            const std::array<float, 4> expected =
                Reference(picture, kWidth, box, x + i * stepX, y + i * stepY);
            const uint8_t* sample = out.data() + i * 4;
            // The colour of a clear sample is never seen.
            const int channels = expected[3] == 0 ? 1 : 4;
            for (int channel = 4 - channels; channel < 4; ++channel) {
                ASSERT_NEAR(sample[channel], expected[channel], 2.5f)
                    << "line " << line << " pixel " << i << " channel " << channel;
            }
        }
    }
}

}  // namespace
}  // namespace engine
