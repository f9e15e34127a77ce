/*
 * Compares the squared distance fields with a brute-force search on small random masks, and tries
 * the closing operation on a mask laid out by hand. Each random mask goes through both the exact
 * and the capped field, and every pixel of both is held against the search. One generator with a
 * fixed seed supplies sizes, radii and masks, so a failing round comes back on the next run.
 */
#include "builder/DistanceField.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace builder {

namespace {

// Distances stay squared integers, so they compare exactly. A mask with no marked pixel gives
// kFar, which the exact field must then return too.
int32_t Nearest(const std::vector<uint8_t>& mask, int width, int height, int x, int y) {
    int32_t best = DistanceField::kFar;
    for (int my = 0; my < height; ++my) {
        for (int mx = 0; mx < width; ++mx) {
            if (mask[size_t(my) * width + mx]) {
                best = std::min(best, (x - mx) * (x - mx) + (y - my) * (y - my));
            }
        }
    }
    return best;
}

// Random masks of every shape against the nearest marked pixel found by looking at them all;
// the capped field must agree up to its radius and stay beyond it further out.
TEST(DistanceFieldTest, MatchesTheNearestMarkedPixel) {
    std::mt19937 random(7);
    for (int round = 0; round < 60; ++round) {
        const int width = 1 + int(random() % 31);
        const int height = 1 + int(random() % 31);
        const int radius = 1 + int(random() % 9);
        std::vector<uint8_t> mask(size_t(width) * height);
        for (uint8_t& pixel : mask) {
            // About one pixel in 19 is marked, so a small mask may have none at all.
            pixel = random() % 19 == 0 ? 1 : 0;
        }
        const std::vector<int32_t> exact = DistanceField::Squared(mask, width, height);
        const std::vector<uint16_t> within =
            DistanceField::SquaredWithin(mask, width, height, radius);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const size_t at = size_t(y) * width + x;
                const int32_t nearest = Nearest(mask, width, height, x, y);
                ASSERT_EQ(exact[at], nearest) << width << "x" << height << " at " << x << "," << y;
                // The radius itself counts as within: at radius 3 a squared distance of 9 must be
                // exact, while 10 only has to read above 9.
                if (nearest <= radius * radius) {
                    ASSERT_EQ(within[at], nearest) << "radius " << radius;
                } else {
                    ASSERT_GT(within[at], radius * radius) << "radius " << radius;
                }
            }
        }
    }
}

TEST(DistanceFieldTest, ClosingFillsGapsNarrowerThanTheDiskOnly) {
    // Two bars across a 40-pixel row, 3 pixels apart and then 12 pixels apart.
    const int width = 40;
    const int height = 9;
    std::vector<uint8_t> mask(size_t(width) * height, 0);
    for (int y = 0; y < height; ++y) {
        for (int x : {5, 9, 22}) {
            mask[size_t(y) * width + x] = 1;
        }
    }
    // Pixel 7 lies 2 from the bars at 5 and 9; pixel 15 lies 6 from the bar at 9 and 7 from the
    // one at 22, out of reach of 3.
    const std::vector<uint8_t> closed = DistanceField::Close(mask, width, height, 3);
    EXPECT_EQ(closed[size_t(4) * width + 7], 1) << "the narrow gap is filled";
    EXPECT_EQ(closed[size_t(4) * width + 15], 0) << "the wide gap stays open";
    EXPECT_EQ(closed[size_t(4) * width + 22], 1);
}

}  // namespace

}  // namespace builder
