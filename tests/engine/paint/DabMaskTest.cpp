#include "engine/paint/DabMask.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(DabMaskTest, HardDabIsFullInsideAndEmptyOutside) {
    const DabMask mask(16, 1);
    ASSERT_EQ(mask.size(), 16);
    EXPECT_EQ(mask.Row(8)[8], 255);
    EXPECT_EQ(mask.Row(3)[8], 255);
    EXPECT_EQ(mask.Row(0)[0], 0);
    EXPECT_EQ(mask.Row(15)[15], 0);
    // The spans hold every non-zero value and no more.
    for (int y = 0; y < mask.size(); ++y) {
        for (int x = 0; x < mask.size(); ++x) {
            const bool inSpan = x >= mask.RowStart(y) && x < mask.RowEnd(y);
            EXPECT_EQ(mask.Row(y)[x] != 0, inSpan) << x << "," << y;
            // A round dab is symmetric about both axes.
            EXPECT_EQ(mask.Row(y)[x], mask.Row(15 - y)[x]);
            EXPECT_EQ(mask.Row(y)[x], mask.Row(y)[15 - x]);
        }
    }
}

TEST(DabMaskTest, SoftDabFallsOffFromTheCentre) {
    const DabMask mask(48, 0);
    const uint8_t* middle = mask.Row(24);
    EXPECT_GE(middle[24], 250);
    for (int x = 25; x < 47; ++x) {
        EXPECT_LE(middle[x], middle[x - 1]);
    }
    EXPECT_LT(middle[36], 160);
    EXPECT_GT(middle[36], 90);
}

TEST(DabMaskTest, MasksAreSharedPerSizeAndHardness) {
    EXPECT_EQ(DabMask::Get(20, 0.5f), DabMask::Get(20, 0.5f));
    EXPECT_NE(DabMask::Get(20, 0.5f), DabMask::Get(20, 1));
    EXPECT_NE(DabMask::Get(20, 0.5f), DabMask::Get(24, 0.5f));
    // Sizes out of range are clamped rather than allocating without bound.
    EXPECT_EQ(DabMask(0, 1).size(), 1);
    EXPECT_EQ(DabMask(1e9f, 1).size(), 1024);
}

}  // namespace
}  // namespace engine
