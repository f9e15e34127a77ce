#include "engine/render/SoftwareCompositor.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace engine {
namespace {

int Divide255(int x) {
    x += 128;
    return (x + (x >> 8)) >> 8;
}

// Straight-alpha "over", each channel rounded to the nearest byte, the tint applied first.
std::array<int, 4> Over(const uint8_t* source, const uint8_t* target, Rgba8 tint) {
    const int tints[4] = {tint.r, tint.g, tint.b, tint.a};
    int s[4];
    for (int c = 0; c < 4; ++c) {
        s[c] = Divide255(source[c] * tints[c]);
    }
    std::array<int, 4> out{};
    for (int c = 0; c < 3; ++c) {
        out[c] = Divide255(s[c] * s[3] + target[c] * (255 - s[3]));
    }
    out[3] = Divide255(255 * s[3] + target[3] * (255 - s[3]));
    return out;
}

// Rows long enough for eight pixels a step, four a step and a few left over, with clear,
// opaque and translucent pixels, tinted and not: every path of the blend gives the same bytes.
TEST(SoftwareCompositorTest, BlendedRowsAreExactlyStraightAlphaOver) {
    constexpr int kWidth = 45;
    constexpr int kHeight = 3;
    std::mt19937 random(5);
    std::vector<uint8_t> picture(kWidth * kHeight * 4);
    for (size_t i = 0; i < picture.size(); ++i) {
        picture[i] = static_cast<uint8_t>(random());
        if (i % 4 == 3) {
            // Runs of clear and of opaque pixels, and translucent ones between.
            const int kind = static_cast<int>(i / 4 / 9 % 3);
            picture[i] = kind == 0 ? 0 : (kind == 1 ? 255 : picture[i]);
        }
    }
    for (const Rgba8 tint : {Rgba8{}, Rgba8{200, 100, 255, 180}}) {
        std::vector<uint8_t> target(kWidth * kHeight * 4);
        for (uint8_t& byte : target) {
            byte = static_cast<uint8_t>(random());
        }
        const std::vector<uint8_t> before = target;
        SoftwareCompositor compositor(target.data(), kWidth, kHeight, kWidth * 4);
        const CompositorSource source{&picture, picture.data(), kWidth, kHeight, false};
        const FloatBox all{0, 0, kWidth, kHeight};
        compositor.Draw(source, all, all, {0, 0, kWidth, kHeight}, tint);
        for (int i = 0; i < kWidth * kHeight; ++i) {
            const std::array<int, 4> expected = Over(&picture[i * 4], &before[i * 4], tint);
            for (int c = 0; c < 4; ++c) {
                ASSERT_EQ(target[i * 4 + c], expected[c])
                    << "pixel " << i << " channel " << c << " tinted " << (tint.a != 255);
            }
        }
    }
}

}  // namespace
}  // namespace engine
