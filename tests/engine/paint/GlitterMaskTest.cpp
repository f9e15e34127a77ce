/*
 * Checks the coarse grid that records where glitter lies on a page, one byte per square cell of
 * page pixels. Cells are set through Mark with a disc or MarkPixel with a point, read back by cell
 * or by page pixel, and carried through a PNG file. Reads outside the grid give 0, and a file of
 * another size is refused.
 */
#include "engine/paint/GlitterMask.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/TemporaryFolder.h"

namespace engine {
namespace {

TEST(GlitterMaskTest, CellsCoverThePageRoundedUp) {
    // 10 / 4 and 7 / 4 round up to 3 and 2, so the partly covered right and bottom cells count
    // too: 6 cells.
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
            // Worked along the row of cell 8, where dy is 0: cell 6 ends at pixel 27, so dx is -5
            // and 25 <= 36 marks it; cell 5 ends at 23, so dx is -9 and 81 leaves it clear.
            const int dy = std::clamp(32, cy * 4, cy * 4 + 3) - 32;
            EXPECT_EQ(mask.At(cx, cy), dx * dx + dy * dy <= 36 ? 255 : 0) << cx << "," << cy;
        }
    }
    EXPECT_EQ(mask.AtPixel(33, 30), 255);
    EXPECT_EQ(mask.AtPixel(50, 50), 0);
}

TEST(GlitterMaskTest, MarksNearTheEdgeStayOnTheMaskAndClearEmptiesIt) {
    GlitterMask mask(16, 16, 4);
    // The centre lies off the page, yet pixel 0 is 3 away, within the radius of 5.
    mask.Mark(-3, 1, 5);
    mask.Mark(15, 15, 100);
    mask.MarkPixel(0, 0);
    EXPECT_EQ(mask.At(0, 0), 255);
    EXPECT_EQ(mask.At(3, 3), 255);
    EXPECT_EQ(mask.At(-1, 0), 0);
    // 16 / 4 gives cells 0 to 3, so 4 is the first one outside.
    EXPECT_EQ(mask.At(4, 0), 0);
    EXPECT_EQ(mask.AtPixel(-1, -1), 0);
    mask.Clear();
    for (uint8_t cell : mask.pixels()) {
        EXPECT_EQ(cell, 0);
    }
}

TEST(GlitterMaskTest, WriteAndReadKeepTheCellsAndRefuseAnotherSize) {
    const TemporaryFolder folder;
    const std::string path = folder.File("glitter_mask.png");
    GlitterMask mask(40, 24, 4);
    mask.Mark(10, 10, 6);
    // Grey from elsewhere counts as marked above half.
    mask.pixels()[0] = 200;
    mask.pixels()[1] = 100;
    std::string error;
    ASSERT_TRUE(mask.Write(path, error)) << error;

    GlitterMask read(40, 24, 4);
    ASSERT_TRUE(read.Read(path, error)) << error;
    EXPECT_EQ(read.At(0, 0), 255);
    EXPECT_EQ(read.At(1, 0), 0);
    for (int cy = 0; cy < mask.height(); ++cy) {
        // Columns 0 and 1 are left out because two of their cells were set by hand to greys that
        // do not come back unchanged.
        for (int cx = 2; cx < mask.width(); ++cx) {
            EXPECT_EQ(read.At(cx, cy), mask.At(cx, cy)) << cx << "," << cy;
        }
    }

    GlitterMask other(40, 40, 4);
    other.Mark(20, 20, 4);
    // A refused read must leave the old marks alone, so they are copied first.
    const std::vector<uint8_t> before = other.pixels();
    EXPECT_FALSE(other.Read(path, error));
    EXPECT_EQ(error, "it is 10x6, not the mask's 10x10");
    EXPECT_EQ(other.pixels(), before);
    EXPECT_FALSE(GlitterMask().Write(path, error)) << "an empty mask has no picture";
}

}  // namespace
}  // namespace engine
