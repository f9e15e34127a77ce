#include "builder/RegionMapBuilder.h"

#include <gtest/gtest.h>

#include <set>

#include "builder/ContentArguments.h"
#include "builder/OutlineCompleter.h"
#include "builder/PageRenderer.h"
#include "builder/PngEncoder.h"
#include "builder/RegionMapCheck.h"
#include "builder/SvgArt.h"
#include "tests/builder/ContentTestArt.h"
#include "tests/support/TemporaryFolder.h"

namespace builder {

namespace {

constexpr int kWidth = 400;
constexpr int kHeight = 300;
constexpr float kMargin = 0.06f;
// The fixtures' middle line lies at x 200 and their squares' centres at x 112 and 288.
constexpr int kLeft = 112;
constexpr int kRight = 288;
constexpr int kMiddle = 150;

int At(const RegionMap& map, int x, int y) {
    return map.image.pixels[size_t(y) * map.image.width + x];
}

engine::DecodedImage LinesOf(const TemporaryFolder& folder, const char* svg) {
    std::string error;
    auto art = SvgArt::Load(folder.Write("art.svg", svg), error);
    EXPECT_NE(art, nullptr) << error;
    return art ? art->Render(SvgArt::Layer::LINE, kWidth, kHeight, kMargin)
               : engine::DecodedImage{};
}

RegionMap BuildFromSvg(const TemporaryFolder& folder, const char* svg) {
    std::string error;
    auto map = RegionMapBuilder::Build(LinesOf(folder, svg), {}, error);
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

// A transparent picture with drawn line boxes, the line group's own RGBA.
struct Canvas {
    engine::DecodedImage image{.width = 100,
                               .height = 100,
                               .channels = 4,
                               .pixels = std::vector<uint8_t>(100 * 100 * 4, 0)};

    Canvas& Fill(int x0, int y0, int x1, int y1) {
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                image.pixels[(size_t(y) * image.width + x) * 4 + 3] = 255;
            }
        }
        return *this;
    }

    // A two-pixel line around the rectangle.
    Canvas& Box(int x0, int y0, int x1, int y1) {
        return Fill(x0, y0, x1, y0 + 2)
            .Fill(x0, y1 - 2, x1, y1)
            .Fill(x0, y0, x0 + 2, y1)
            .Fill(x1 - 2, y0, x1, y1);
    }
};

// Small gaps close only on pictures this small; the fixtures' gaps are wider.
RegionMapOptions CanvasOptions() {
    RegionMapOptions options;
    options.gapWidth = 2;
    options.minRegionFraction = 0.001;
    return options;
}

TEST(RegionMapBuilderTest, ClosedSquaresGetTheirOwnIdsAndLinesJoinANeighbour) {
    TemporaryFolder folder;
    const RegionMap map = BuildFromSvg(folder, kTwoSquaresSvg);
    ExpectEveryPixelAssigned(map);
    EXPECT_EQ(map.regionCount, 3);
    EXPECT_EQ(At(map, 0, 0), 0);
    EXPECT_EQ(At(map, kWidth - 1, kHeight - 1), 0);
    // Ids follow reading order, so the left square comes first.
    EXPECT_EQ(At(map, kLeft, kMiddle), 1);
    EXPECT_EQ(At(map, kRight, kMiddle), 2);
    // The middle line's pixels went to the squares, never the background, and the two
    // squares meet inside it.
    for (int x = 190; x <= 210; ++x) {
        EXPECT_NE(At(map, x, kMiddle), 0) << x;
    }
    EXPECT_EQ(At(map, 195, kMiddle), 1);
    EXPECT_EQ(At(map, 205, kMiddle), 2);
    EXPECT_GT(map.reassignedPixels, 0);
}

// A gap between two strokes narrower than the gap width holds a fill, as the gap between the
// strokes of a cat's head must; a wide opening does not.
TEST(RegionMapBuilderTest, NarrowGapsCloseAndWideOnesStayOpen) {
    struct Case {
        const char* name;
        const char* svg;
        bool apart;
    };
    for (const Case& c : {Case{"narrow", kNarrowGapSvg, true}, Case{"open", kOpenGapSvg, false}}) {
        SCOPED_TRACE(c.name);
        TemporaryFolder folder;
        const engine::DecodedImage lines = LinesOf(folder, c.svg);
        std::string error;
        const auto map = RegionMapBuilder::Build(lines, {}, error);
        ASSERT_TRUE(map) << error;
        ExpectEveryPixelAssigned(*map);
        EXPECT_EQ(map->regionCount, c.apart ? 3 : 2);
        EXPECT_NE(At(*map, kLeft, kMiddle), 0);
        EXPECT_EQ(At(*map, kLeft, kMiddle) != At(*map, kRight, kMiddle), c.apart);
        const RegionMapFindings findings = RegionMapCheck::Check(lines, map->image, {});
        EXPECT_LE(findings.worstEdgeDistance, RegionMapCheck::kEdgeTolerance)
            << "the seam lies in the gap";
        EXPECT_EQ(findings.splitAreas, 0);
    }
}

TEST(RegionMapBuilderTest, SameInputGivesTheSameBytes) {
    TemporaryFolder folder;
    const RegionMap first = BuildFromSvg(folder, kNarrowGapSvg);
    const RegionMap second = BuildFromSvg(folder, kNarrowGapSvg);
    EXPECT_EQ(first.image, second.image);
    std::string error;
    EXPECT_EQ(PngEncoder::Encode(first.image, error), PngEncoder::Encode(second.image, error));
}

TEST(RegionMapBuilderTest, SpecksJoinTheNeighbourWithTheLongestBorder) {
    Canvas line;
    line.Box(10, 10, 90, 90).Fill(49, 10, 51, 90);
    // A speck closed on its own inside the left half, and one against the middle line whose
    // other three sides face the right half.
    line.Box(24, 24, 31, 31).Box(49, 60, 56, 67);
    std::string error;
    const auto map = RegionMapBuilder::Build(line.image, CanvasOptions(), error);
    ASSERT_TRUE(map) << error;
    ExpectEveryPixelAssigned(*map);
    EXPECT_EQ(map->regionCount, 3);
    EXPECT_EQ(At(*map, 27, 27), At(*map, 20, 50));
    EXPECT_EQ(At(*map, 52, 63), At(*map, 70, 50));
    EXPECT_NE(At(*map, 20, 50), At(*map, 70, 50));
}

TEST(RegionMapBuilderTest, BeyondTheLimitTheSmallestRegionsMergeFirst) {
    Canvas line;
    // Five closed boxes of growing size, apart on the background.
    for (int i = 0; i < 5; ++i) {
        line.Box(2 + i * 19, 40, 2 + i * 19 + 10 + i * 2, 40 + 10 + i * 2);
    }
    RegionMapOptions options = CanvasOptions();
    options.minRegionFraction = 0;
    options.maxRegions = 3;
    std::string error;
    const auto map = RegionMapBuilder::Build(line.image, options, error);
    ASSERT_TRUE(map) << error;
    ExpectEveryPixelAssigned(*map);
    EXPECT_EQ(map->regionCount, 4);
    EXPECT_EQ(At(*map, 7, 45), 0) << "the smallest box went to the background";
    EXPECT_EQ(At(*map, 26, 45), 0);
    EXPECT_NE(At(*map, 83, 45), 0) << "the largest box stays";
}

TEST(RegionMapBuilderTest, APictureThatIsNotRGBAOfItsSizeIsRefused) {
    engine::DecodedImage line = Canvas().image;
    line.height = 50;
    std::string error;
    EXPECT_FALSE(RegionMapBuilder::Build(line, {}, error));
    EXPECT_FALSE(error.empty());
}

// Pages where fills followed the art's colour shapes instead of its lines: the dog's face ran
// below its jowl lines, one of the cow's areas ran across a line and stopped where there is
// none, and the rabbit's face filled a blob no line bounds. Now every edge is a drawn line.
TEST(RegionMapBuilderTest, TheDogTheCowAndTheRabbitFillUpToTheirLines) {
    const std::filesystem::path artDir = ContentArguments::DefaultArtDir();
    if (!std::filesystem::exists(SvgArt::FileOf(artDir, "1F42E"))) {
        GTEST_SKIP() << "the art is not in " << artDir;
    }
    for (const char* code : {"1F436", "1F42E", "1F430"}) {
        SCOPED_TRACE(code);
        std::string error;
        auto art = SvgArt::Load(SvgArt::FileOf(artDir, code), error);
        ASSERT_NE(art, nullptr) << error;
        const engine::DecodedImage lines = OutlineCompleter::Complete(
            art->Render(SvgArt::Layer::COLOR, 2048, 1536, PageRenderer::kPageMargin),
            art->Render(SvgArt::Layer::LINE, 2048, 1536, PageRenderer::kPageMargin), {});
        const auto map = RegionMapBuilder::Build(lines, {}, error);
        ASSERT_TRUE(map) << error;
        const RegionMapFindings findings = RegionMapCheck::Check(lines, map->image, {});
        EXPECT_EQ(findings.fault, "");
        EXPECT_EQ(findings.edgeBeyond3, 0);
        EXPECT_EQ(findings.splitAreas, 0);
        EXPECT_FALSE(findings.oneArea);
        EXPECT_GE(map->regionCount, 3);
    }
}

}  // namespace

}  // namespace builder
