#include "builder/RegionMapBuilder.h"

#include <gtest/gtest.h>

#include <set>

#include "builder/PngEncoder.h"
#include "builder/SvgArt.h"
#include "tests/builder/ContentTestArt.h"
#include "tests/support/TemporaryFolder.h"

namespace builder {

namespace {

constexpr int kWidth = 400;
constexpr int kHeight = 300;
constexpr float kMargin = 0.06f;

int At(const RegionMap& map, int x, int y) {
    return map.image.pixels[size_t(y) * kWidth + x];
}

RegionMap BuildFromSvg(const TemporaryFolder& folder, const char* svg) {
    std::string error;
    auto art = SvgArt::Load(folder.Write("art.svg", svg), error);
    EXPECT_NE(art, nullptr) << error;
    if (!art) {
        return {};
    }
    auto map = RegionMapBuilder::Build(art->Render(SvgArt::Layer::COLOR, kWidth, kHeight, kMargin),
                                       art->Render(SvgArt::Layer::LINE, kWidth, kHeight, kMargin),
                                       {}, error);
    EXPECT_TRUE(map.has_value()) << error;
    return map.value_or(RegionMap{});
}

void ExpectEveryPixelAssigned(const RegionMap& map) {
    ASSERT_EQ(map.image.channels, 1);
    ASSERT_EQ(map.image.pixels.size(), size_t(map.image.width) * map.image.height);
    std::set<int> seen;
    for (uint8_t id : map.image.pixels) {
        ASSERT_LT(id, map.regionCount);
        seen.insert(id);
    }
    EXPECT_EQ(int(seen.size()), map.regionCount) << "every id names pixels";
}

// A transparent picture with filled rectangles, the pictures' own RGBA.
struct Canvas {
    engine::DecodedImage image{.width = 100,
                               .height = 100,
                               .channels = 4,
                               .pixels = std::vector<uint8_t>(100 * 100 * 4, 0)};

    Canvas& Fill(int x0, int y0, int x1, int y1, uint8_t r, uint8_t g, uint8_t b) {
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                uint8_t* p = &image.pixels[(size_t(y) * image.width + x) * 4];
                p[0] = r;
                p[1] = g;
                p[2] = b;
                p[3] = 255;
            }
        }
        return *this;
    }
};

int Id(const RegionMap& map, int x, int y) {
    return map.image.pixels[size_t(y) * 100 + x];
}

TEST(RegionMapBuilderTest, ClosedSquaresGetTheirOwnIdsAndLinesJoinANeighbour) {
    TemporaryFolder folder;
    const RegionMap map = BuildFromSvg(folder, kTwoSquaresSvg);
    ExpectEveryPixelAssigned(map);
    EXPECT_EQ(map.regionCount, 3);
    EXPECT_EQ(At(map, 0, 0), 0);
    EXPECT_EQ(At(map, kWidth - 1, kHeight - 1), 0);
    // The squares' centres; ids follow reading order, so the left one comes first.
    EXPECT_EQ(At(map, 112, 150), 1);
    EXPECT_EQ(At(map, 288, 150), 2);
    // The middle line lies at x 200; its pixels went to one of the squares, never the
    // background.
    for (int x = 190; x <= 210; ++x) {
        EXPECT_NE(At(map, x, 150), 0) << x;
    }
    EXPECT_GT(map.reassignedPixels, 0);
}

TEST(RegionMapBuilderTest, AnOpenLineLeavesOneRegion) {
    TemporaryFolder folder;
    const RegionMap map = BuildFromSvg(folder, kOpenGapSvg);
    ExpectEveryPixelAssigned(map);
    EXPECT_EQ(map.regionCount, 2);
    EXPECT_EQ(At(map, 112, 150), At(map, 288, 150));
    EXPECT_NE(At(map, 112, 150), 0);
}

TEST(RegionMapBuilderTest, SameInputGivesTheSameBytes) {
    TemporaryFolder folder;
    const RegionMap first = BuildFromSvg(folder, kTwoSquaresSvg);
    const RegionMap second = BuildFromSvg(folder, kTwoSquaresSvg);
    EXPECT_EQ(first.image, second.image);
    std::string error;
    EXPECT_EQ(PngEncoder::Encode(first.image, error), PngEncoder::Encode(second.image, error));
}

TEST(RegionMapBuilderTest, SpecksAndSeamsJoinTheNeighbourWithTheLongestBorder) {
    Canvas color;
    color.Fill(10, 10, 50, 90, 200, 0, 0)
        .Fill(51, 10, 90, 90, 0, 0, 200)
        // A one-pixel seam of a blended colour between the two, longer than a speck.
        .Fill(50, 10, 51, 90, 100, 0, 100)
        // A speck inside the red square.
        .Fill(30, 30, 32, 32, 0, 200, 0);
    const Canvas line;
    RegionMapOptions options;
    options.minRegionFraction = 0.001;
    std::string error;
    const auto map = RegionMapBuilder::Build(color.image, line.image, options, error);
    ASSERT_TRUE(map) << error;
    EXPECT_EQ(map->regionCount, 3);
    EXPECT_EQ(Id(*map, 30, 30), Id(*map, 20, 20));
    const int seam = Id(*map, 50, 50);
    EXPECT_TRUE(seam == Id(*map, 20, 20) || seam == Id(*map, 70, 20));
    EXPECT_NE(Id(*map, 20, 20), Id(*map, 70, 20));
}

TEST(RegionMapBuilderTest, AHoleInsideTheFigureIsNotBackground) {
    Canvas color;
    color.Fill(10, 10, 90, 90, 200, 0, 0);
    for (int y = 40; y < 60; ++y) {
        for (int x = 40; x < 60; ++x) {
            color.image.pixels[(size_t(y) * 100 + x) * 4 + 3] = 0;
        }
    }
    std::string error;
    const auto map = RegionMapBuilder::Build(color.image, Canvas().image, {}, error);
    ASSERT_TRUE(map) << error;
    EXPECT_EQ(map->regionCount, 3);
    EXPECT_EQ(Id(*map, 0, 0), 0);
    EXPECT_NE(Id(*map, 50, 50), 0);
    EXPECT_NE(Id(*map, 50, 50), Id(*map, 20, 20));
}

TEST(RegionMapBuilderTest, BeyondTheLimitTheSmallestRegionsMergeFirst) {
    Canvas color;
    // Five squares of growing size, each of its own colour, apart on the background.
    for (int i = 0; i < 5; ++i) {
        color.Fill(2 + i * 19, 40, 2 + i * 19 + 6 + i * 2, 40 + 6 + i * 2, uint8_t(40 * i), 100, 0);
    }
    RegionMapOptions options;
    options.maxRegions = 3;
    std::string error;
    const auto map = RegionMapBuilder::Build(color.image, Canvas().image, options, error);
    ASSERT_TRUE(map) << error;
    ExpectEveryPixelAssigned(*map);
    EXPECT_EQ(map->regionCount, 4);
    EXPECT_EQ(Id(*map, 3, 41), 0) << "the smallest square went to the background";
    EXPECT_EQ(Id(*map, 22, 41), 0);
    EXPECT_NE(Id(*map, 79, 41), 0) << "the largest square stays";
}

TEST(RegionMapBuilderTest, PicturesOfDifferentSizesAreRefused) {
    Canvas color;
    engine::DecodedImage line = Canvas().image;
    line.height = 50;
    line.pixels.resize(100 * 50 * 4);
    std::string error;
    EXPECT_FALSE(RegionMapBuilder::Build(color.image, line, {}, error));
    EXPECT_FALSE(error.empty());
}

}  // namespace

}  // namespace builder
