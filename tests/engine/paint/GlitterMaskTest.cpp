#include "engine/paint/GlitterMask.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(GlitterMaskTest, CellsCoverThePageRoundedUp) {
    const GlitterMask mask(10, 7, 4);
    EXPECT_EQ(mask.width(), 3);
    EXPECT_EQ(mask.height(), 2);
    EXPECT_EQ(mask.pixels().size(), 6u);
    EXPECT_EQ(GlitterMask(0, 5, 4).pixels().size(), 0u);
}

TEST(GlitterMaskTest, MarkSetsTheCellsTheDiscReaches) {
    GlitterMask mask(64, 64, 4);
    mask.Mark(32, 32, 6);
    for (int cy = 0; cy < mask.height(); ++cy) {
        for (int cx = 0; cx < mask.width(); ++cx) {
            // The cell's nearest pixel to the point decides.
            const int dx = std::clamp(32, cx * 4, cx * 4 + 3) - 32;
            const int dy = std::clamp(32, cy * 4, cy * 4 + 3) - 32;
            EXPECT_EQ(mask.At(cx, cy), dx * dx + dy * dy <= 36 ? 255 : 0) << cx << "," << cy;
        }
    }
    EXPECT_EQ(mask.AtPixel(33, 30), 255);
    EXPECT_EQ(mask.AtPixel(50, 50), 0);
}

TEST(GlitterMaskTest, MarksNearTheEdgeStayOnTheMaskAndClearEmptiesIt) {
    GlitterMask mask(16, 16, 4);
    mask.Mark(-3, 1, 5);
    mask.Mark(15, 15, 100);
    mask.MarkPixel(0, 0);
    EXPECT_EQ(mask.At(0, 0), 255);
    EXPECT_EQ(mask.At(3, 3), 255);
    EXPECT_EQ(mask.At(-1, 0), 0);
    EXPECT_EQ(mask.At(4, 0), 0);
    EXPECT_EQ(mask.AtPixel(-1, -1), 0);
    mask.Clear();
    for (uint8_t cell : mask.pixels()) {
        EXPECT_EQ(cell, 0);
    }
}

}  // namespace
}  // namespace engine
