/*
 * Checks that a region fill writes the pixels of one region and nothing else. A small drawing of
 * digits becomes the region map, the tests fill transparent layers through it, and the returned
 * rectangle, the layer's dirty rectangle and the bytes are compared. A fill needs a layer of the
 * same size as the regions.
 */
#include "engine/paint/RegionFill.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/Texture.h"

namespace engine {
namespace {

// Each digit is a region number, stored alike in red, green and blue. All rows must be as long as
// the first, which sets the width.
Texture IdMap(const std::vector<std::string>& rows) {
    std::vector<uint8_t> rgba;
    for (const std::string& row : rows) {
        for (const char c : row) {
            const auto id = static_cast<uint8_t>(c - '0');
            rgba.insert(rgba.end(), {id, id, id, 255});
        }
    }
    return Texture("regions", static_cast<int>(rows[0].size()), static_cast<int>(rows.size()),
                   std::move(rgba));
}

// Region 1 is not convex, so a row holds two runs of it.
const RegionIndex kRegions = RegionIndex::FromRegionMap(IdMap({
    "00000000",  //
    "01110220",  //
    "01010220",  //
    "01110000",  //
    "00000330",  //
    "00000000",  //
}));

std::vector<uint8_t> PixelAt(const PaintLayer& layer, int x, int y) {
    const uint8_t* p = layer.Row(y) + x * 4;
    return {p[0], p[1], p[2], p[3]};
}

TEST(RegionFillTest, FillChangesOnlyTheRegionsPixels) {
    PaintLayer layer(8, 6);
    // Paint already there outside the region must survive the fill.
    const PixelRect ownBounds = kRegions.Bounds(1);
    RegionFill::Fill(layer, kRegions, 0, Color::FromRgba(0x00FF00FF));
    // Region 0 spans the whole page, so its dirty rectangle would swallow that of the next fill if
    // it were not taken here.
    layer.TakeDirty();

    const PixelRect changed = RegionFill::Fill(layer, kRegions, 1, Color::FromRgba(0xFF0000FF));
    EXPECT_EQ(changed, ownBounds);
    EXPECT_EQ(layer.TakeDirty(), ownBounds);
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 8; ++x) {
            const std::vector<uint8_t> expected =
                kRegions.At(x, y) == 1   ? std::vector<uint8_t>{255, 0, 0, 255}
                : kRegions.At(x, y) == 0 ? std::vector<uint8_t>{0, 255, 0, 255}
                                         : std::vector<uint8_t>{0, 0, 0, 0};
            EXPECT_EQ(PixelAt(layer, x, y), expected) << x << "," << y;
        }
    }
}

TEST(RegionFillTest, NothingChangesForAnUnknownRegionOrAnotherSize) {
    PaintLayer layer(8, 6);
    PaintLayer other(4, 4);
    EXPECT_TRUE(RegionFill::Fill(layer, kRegions, RegionIndex::kNone, Color::Black()).empty());
    EXPECT_TRUE(RegionFill::Fill(layer, kRegions, 9, Color::Black()).empty());
    // A 4x4 layer does not match the 8x6 regions, so even a known region must leave it alone.
    EXPECT_TRUE(RegionFill::Fill(other, kRegions, 1, Color::Black()).empty());
    EXPECT_EQ(layer.pixels(), std::vector<uint8_t>(8 * 6 * 4, 0));
    EXPECT_EQ(other.pixels(), std::vector<uint8_t>(4 * 4 * 4, 0));
}

TEST(RegionFillTest, ColoursAreClampedAndRounded) {
    uint8_t bytes[4];
    // Values outside 0 to 1 are cut off; 0.5 * 255 = 127.5 rounds up to 128, and 0.999 * 255 =
    // 254.7 rounds to 255.
    RegionFill::ToBytes({1.5f, -0.2f, 0.5f, 0.999f}, bytes);
    EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + 4), (std::vector<uint8_t>{255, 0, 128, 255}));
}

}  // namespace
}  // namespace engine
