/*
 * Checks how a page is divided into regions, either from a map that already holds the ids or from
 * line art whose enclosed areas have to be found. Small pages drawn as text are turned into
 * textures, built into an index and then queried by pixel, by region and by tap position. The
 * queries are also checked against each other: the spans of all regions, put back together, must
 * give the same page as the per-pixel lookup. Positions off the page, ids not in use and empty
 * input must give the "none" id or an empty result.
 */
#include "engine/paint/RegionIndex.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

// Grey region map rows; each character is a region id.
Texture IdMap(const std::vector<std::string>& rows) {
    const int width = static_cast<int>(rows[0].size());
    const int height = static_cast<int>(rows.size());
    std::vector<uint8_t> rgba;
    for (const std::string& row : rows) {
        for (const char c : row) {
            const auto id = static_cast<uint8_t>(c - '0');
            rgba.insert(rgba.end(), {id, id, id, 255});
        }
    }
    return Texture("regions", width, height, std::move(rgba));
}

// Outline rows: '#' a line pixel, '+' faint antialiasing that is not a line, '.' transparent.
Texture Outline(const std::vector<std::string>& rows) {
    std::vector<uint8_t> rgba;
    for (const std::string& row : rows) {
        for (const char c : row) {
            // 128 stands just over half opaque and must still count as open, while 255 must count
            // as a line, so the limit the index applies has to lie between them.
            const uint8_t alpha = c == '#' ? 255 : c == '+' ? 128 : 0;
            rgba.insert(rgba.end(), {0, 0, 0, alpha});
        }
    }
    return Texture("outline", static_cast<int>(rows[0].size()), static_cast<int>(rows.size()),
                   std::move(rgba));
}

// Region 0 surrounds the others, region 1 is a 3x3 block, region 2 a 2x2 block and region 3 a
// speck of 2 pixels. The tap cases below depend on these sizes and distances.
const std::vector<std::string> kMap = {
    "00000000",  //
    "01110220",  //
    "01110220",  //
    "01110000",  //
    "00000330",  //
    "00000000",  //
};

TEST(RegionIndexTest, RegionMapGivesIdsBoundsAndCounts) {
    const RegionIndex index = RegionIndex::FromRegionMap(IdMap(kMap));
    ASSERT_FALSE(index.empty());
    EXPECT_EQ(index.width(), 8);
    EXPECT_EQ(index.height(), 6);
    EXPECT_EQ(index.regionCount(), 4u);
    EXPECT_EQ(index.At(2, 2), 1);
    EXPECT_EQ(index.At(-1, 0), RegionIndex::kNone);
    EXPECT_EQ(index.At(8, 0), RegionIndex::kNone);
    EXPECT_EQ(index.Bounds(1), (PixelRect{1, 1, 3, 3}));
    EXPECT_EQ(index.Bounds(2), (PixelRect{5, 1, 2, 2}));
    // The background reaches all four page edges, so its bounds are the whole page even though
    // other regions lie inside it.
    EXPECT_EQ(index.Bounds(0), (PixelRect{0, 0, 8, 6}));
    // The page has 8 * 6 = 48 pixels, and what the other three regions do not take is left: 33.
    EXPECT_EQ(index.PixelCount(0), 48u - 9 - 4 - 2);
    EXPECT_EQ(index.PixelCount(3), 2u);
    EXPECT_EQ(index.PixelCount(200), 0u);
    EXPECT_TRUE(index.Bounds(200).empty());
    EXPECT_TRUE(RegionIndex::FromRegionMap(Texture("none", 0, 0)).empty());
}

TEST(RegionIndexTest, SpansAreEveryRunOfTheRegionInRowOrder) {
    // Region 1 is not convex, so a row holds two runs of it.
    const RegionIndex index = RegionIndex::FromRegionMap(IdMap({
        "0111011",  //
        "0101000",  //
        "2222222",  //
    }));
    using Spans = std::vector<RegionSpan>;
    // Copies the runs into a vector so that a whole list is compared at once, order included. Each
    // run reads as row, first column, length: {1, 4, 3} covers columns 4 to 6 of row 1.
    const auto spans = [&](uint16_t id) {
        const auto found = index.Spans(id);
        return Spans(found.begin(), found.end());
    };
    EXPECT_EQ(spans(0), (Spans{{0, 0, 1}, {0, 4, 1}, {1, 0, 1}, {1, 2, 1}, {1, 4, 3}}));
    EXPECT_EQ(spans(1), (Spans{{0, 1, 3}, {0, 5, 2}, {1, 1, 1}, {1, 3, 1}}));
    EXPECT_EQ(spans(2), (Spans{{2, 0, 7}}));
    EXPECT_TRUE(index.Spans(3).empty());
    EXPECT_TRUE(index.Spans(RegionIndex::kNone).empty());
    EXPECT_TRUE(RegionIndex().Spans(0).empty());

    // On a traced outline the spans hold exactly the pixels of each id.
    const RegionIndex traced = RegionIndex::FromOutline(Outline({
        "..........",  //
        ".########.",  //
        ".#..#...#.",  //
        ".#..#.#.#.",  //
        ".########.",  //
        "..........",  //
    }));
    // Every pixel starts as "none" and is painted from the spans. A pixel covered twice fails the
    // check before the write, and one left out fails the comparison with At at the end.
    std::vector<uint16_t> rebuilt(static_cast<size_t>(traced.width()) * traced.height(),
                                  RegionIndex::kNone);
    for (size_t id = 0; id < traced.regionCount(); ++id) {
        size_t pixels = 0;
        for (const RegionSpan& span : traced.Spans(static_cast<uint16_t>(id))) {
            for (int x = span.x; x < span.x + span.length; ++x) {
                EXPECT_EQ(rebuilt[static_cast<size_t>(span.y) * traced.width() + x],
                          RegionIndex::kNone);
                rebuilt[static_cast<size_t>(span.y) * traced.width() + x] =
                    static_cast<uint16_t>(id);
            }
            pixels += static_cast<size_t>(span.length);
        }
        EXPECT_EQ(pixels, traced.PixelCount(static_cast<uint16_t>(id)));
    }
    for (int y = 0; y < traced.height(); ++y) {
        for (int x = 0; x < traced.width(); ++x) {
            EXPECT_EQ(rebuilt[static_cast<size_t>(y) * traced.width() + x], traced.At(x, y));
        }
    }
}

// The region under the tap wins if it has at least minPixels pixels; otherwise the search goes
// outwards, up to the radius, for the nearest region that has enough.
TEST(RegionIndexTest, RegionNearTakesTheRegionUnderTheTapOrTheNearestBigOne) {
    const RegionIndex index = RegionIndex::FromRegionMap(IdMap(kMap));
    struct Case {
        const char* what;
        int x, y, radius;
        size_t minPixels;
        uint16_t expected;
    };
    // From (5, 1) region 2 has 4 pixels, short of the 5 required. Region 0 is one pixel away at
    // (4, 1) and region 1 two away at (3, 1), so the answer is 0. With radius 0 no neighbour may
    // stand in, hence "none".
    const Case cases[] = {
        {"on a region", 2, 2, 2, 3, 1},
        {"on a small region with no minimum", 5, 4, 2, 1, 3},
        {"a 2-pixel speck goes to its big neighbour", 5, 4, 2, 3, 0},
        {"a region below the minimum goes to the nearest one big enough", 5, 1, 3, 5, 0},
        {"nothing big enough within the radius", 5, 4, 0, 3, RegionIndex::kNone},
        {"just outside the page still reaches in", -1, 2, 2, 3, 0},
        {"far outside the page", -10, -10, 3, 1, RegionIndex::kNone},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(index.RegionNear(c.x, c.y, c.radius, c.minPixels), c.expected) << c.what;
    }
}

TEST(RegionIndexTest, OutlineAreasAreNumberedAndLinePixelsGoToTheNearestArea) {
    const RegionIndex index = RegionIndex::FromOutline(Outline({
        "..............",  //
        ".############.",  //
        ".############.",  //
        ".##...##+..##.",  //
        ".##...##...##.",  //
        ".##...##...##.",  //
        ".############.",  //
        ".############.",  //
        "..............",  //
    }));
    ASSERT_FALSE(index.empty());
    EXPECT_EQ(index.regionCount(), 3u);
    // Ids follow the order in which a scan from the top left first meets each area: the outside is
    // 0, the left box 1, the right box 2.
    EXPECT_EQ(index.At(4, 4), 1);
    EXPECT_EQ(index.At(9, 4), 2);
    EXPECT_EQ(index.At(8, 3), 2) << "faint antialiasing is not a line";
    EXPECT_EQ(index.At(0, 0), 0);
    // The thick wall between the two boxes splits down the middle.
    EXPECT_EQ(index.At(6, 4), 1);
    // The wall covers columns 6 and 7. Column 7 is one step from the open column 8 but two from
    // column 5, so it joins the right box.
    EXPECT_EQ(index.At(7, 4), 2);
    EXPECT_EQ(index.At(1, 4), 0);
    EXPECT_EQ(index.At(2, 4), 1);
    // Once there is at least one open area, each line pixel must belong to some region, so a
    // lookup on a line gives a usable id.
    for (int y = 0; y < index.height(); ++y) {
        for (int x = 0; x < index.width(); ++x) {
            EXPECT_NE(index.At(x, y), RegionIndex::kNone) << x << "," << y;
        }
    }
    EXPECT_EQ(index.RegionNear(7, 3, 2, 4), 2) << "a tap on a line";
}

TEST(RegionIndexTest, OutlineWithoutOpenAreasHasNoRegions) {
    const RegionIndex index = RegionIndex::FromOutline(Outline({"###", "###"}));
    // Line pixels take their id from an open area, and this page has none to take it from, so they
    // stay without a region.
    EXPECT_EQ(index.regionCount(), 0u);
    EXPECT_EQ(index.At(1, 1), RegionIndex::kNone);
    EXPECT_EQ(index.RegionNear(1, 1, 5, 1), RegionIndex::kNone);
}

}  // namespace
}  // namespace engine
