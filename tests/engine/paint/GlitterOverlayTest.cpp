/*
 * Checks the twinkling picture that GlitterOverlay makes from a glitter mask and a time. Update
 * returns false when there is nothing to show; otherwise texture() holds RGBA pixels, one per mask
 * cell, or fewer when a down-sample shift is given. Time counts in whole steps, so equal steps
 * must give equal pixels.
 */
#include "engine/paint/GlitterOverlay.h"

#include <gtest/gtest.h>

#include <vector>

namespace engine {
namespace {

// Seconds that one step of the animation lasts.
constexpr double kStep = 1.0 / GlitterOverlay::kStepsPerSecond;

// A 128x64 page whose mask (cells of 4 pixels) is set over page x 0..63, y 0..31 only.
GlitterMask LeftQuarterMarked() {
    // The mask has 32x16 cells, of which columns 0 to 15 and rows 0 to 7 get marked: 128 cells.
    GlitterMask mask(128, 64, 4);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 64; ++x) {
            mask.MarkPixel(x, y);
        }
    }
    return mask;
}

std::vector<uint8_t> PixelsAt(const GlitterMask& mask, double time, int downSample = 0) {
    // A new overlay for each call keeps earlier updates out of the result, which then depends on
    // the arguments alone. An empty vector stands for no picture.
    GlitterOverlay overlay;
    if (!overlay.Update(mask, time, downSample)) {
        return {};
    }
    return overlay.texture()->pixels();
}

TEST(GlitterOverlayTest, EmptyMaskMakesNoPicture) {
    GlitterOverlay overlay;
    EXPECT_FALSE(overlay.Update(GlitterMask(128, 64, 4), 1.0, 1));
    EXPECT_EQ(overlay.texture(), nullptr);
    EXPECT_FALSE(overlay.Update(GlitterMask(), 2.0, 1)) << "a canvas without a page";
}

TEST(GlitterOverlayTest, MarkedAreaTwinklesAndNothingShowsOutsideIt) {
    const GlitterMask mask = LeftQuarterMarked();
    std::vector<int> changes(32 * 16, 0);
    std::vector<uint8_t> previous = PixelsAt(mask, 0);
    ASSERT_EQ(previous.size(), 32u * 16 * 4);
    for (int step = 1; step <= 30; ++step) {
        const std::vector<uint8_t> pixels = PixelsAt(mask, step * kStep);
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 32; ++x) {
                // Offset of the alpha byte. Without down-sampling, picture pixel (x, y) is mask
                // cell (x, y).
                const size_t at = (static_cast<size_t>(y) * 32 + x) * 4 + 3;
                if (x >= 16 || y >= 8) {
                    ASSERT_EQ(pixels[at], 0) << "outside the mask at " << x << "," << y;
                }
                // The comparison adds 0 or 1, so each entry counts the steps at which that pixel's
                // alpha changed.
                changes[y * 32 + x] += pixels[at] != previous[at];
            }
        }
        previous = pixels;
    }
    int twinkling = 0;
    for (int change : changes) {
        twinkling += change > 0;
    }
    // A quarter of 128 is 32; asking for half of that leaves room for an uneven scatter of points.
    EXPECT_GE(twinkling, 16) << "about a quarter of the 128 covered pixels are points";
}

TEST(GlitterOverlayTest, SameStepGivesSamePixelsAndDownSampleShrinksThePicture) {
    const GlitterMask mask = LeftQuarterMarked();
    EXPECT_EQ(PixelsAt(mask, 2.0), PixelsAt(mask, 2.0));
    // A quarter and three quarters of the way into one step must look the same.
    EXPECT_EQ(PixelsAt(mask, 2.0 + kStep * 0.25), PixelsAt(mask, 2.0 + kStep * 0.75));

    GlitterOverlay overlay;
    ASSERT_TRUE(overlay.Update(mask, 2.0, 2));
    // A shift of 2 divides by 4: 32x16 cells become 8x4 pixels, each standing for 4 cells along a
    // side.
    EXPECT_EQ(overlay.texture()->width(), 8);
    EXPECT_EQ(overlay.texture()->height(), 4);
    EXPECT_EQ(overlay.cellsPerPixel(), 4);
    ASSERT_TRUE(overlay.Update(mask, 2.0, 99)) << "a huge shift still leaves one pixel";
    EXPECT_EQ(overlay.texture()->width(), 1);
    overlay.Release();
    EXPECT_EQ(overlay.texture(), nullptr);
}

}  // namespace
}  // namespace engine
