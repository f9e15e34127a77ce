/*
 * Runs the region map check on a map that is known to fit its lines, then on the same map after
 * damage of one kind. The fixture draws the two squares' lines and builds their map before each
 * test, so a test can edit the map freely. Ids are those the builder gives: 0 for the background,
 * 1 for the left square and 2 for the right one.
 */
#include "builder/RegionMapCheck.h"

#include <gtest/gtest.h>

#include "builder/RegionMapBuilder.h"
#include "builder/SvgArt.h"
#include "tests/builder/ContentTestArt.h"
#include "tests/support/TemporaryFolder.h"

namespace builder {

namespace {

constexpr int kWidth = 400;
constexpr int kHeight = 300;

class RegionMapCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        auto art = SvgArt::Load(folder.Write("art.svg", kTwoSquaresSvg), error);
        // A fatal failure here keeps the test body from running, so the tests can rely on both
        // pictures being filled.
        ASSERT_NE(art, nullptr) << error;
        lines = art->Render(SvgArt::Layer::LINE, kWidth, kHeight, 0.06f);
        auto built = RegionMapBuilder::Build(lines, {}, error);
        ASSERT_TRUE(built) << error;
        map = built->image;
    }

    // Gives every pixel of region from at x0 and to its right the id to.
    void Repaint(int from, int to, int x0) {
        for (int y = 0; y < kHeight; ++y) {
            for (int x = x0; x < kWidth; ++x) {
                uint8_t& id = map.pixels[size_t(y) * kWidth + x];
                id = id == from ? uint8_t(to) : id;
            }
        }
    }

    TemporaryFolder folder;
    engine::DecodedImage lines;
    engine::DecodedImage map;
};

TEST_F(RegionMapCheckTest, AMapThatFollowsTheLinesPasses) {
    const RegionMapFindings findings = RegionMapCheck::Check(lines, map, {});
    EXPECT_EQ(findings.fault, "");
    EXPECT_GT(findings.edgePixels, 0);
    EXPECT_EQ(findings.edgeBeyond3, 0);
    EXPECT_LE(findings.worstEdgeDistance, 1.5);
    EXPECT_EQ(findings.splitAreas, 0);
    // The squares are equally large, so each holds about half of the figure; the background is not
    // counted.
    EXPECT_NEAR(findings.largestShare, 0.5, 0.05);
    EXPECT_FALSE(findings.oneArea);
}

TEST_F(RegionMapCheckTest, AnInvisibleEdgeInsideAClosedAreaFails) {
    // The left square's right part, from x 150, becomes a third region.
    Repaint(1, 3, 150);
    const RegionMapFindings findings = RegionMapCheck::Check(lines, map, {});
    EXPECT_NE(findings.fault.find("more than 3 px from any line"), std::string::npos)
        << findings.fault;
    EXPECT_GT(findings.edgeBeyond8, 0);
    // At mid-height the new edge is 50 pixels from the centre of the middle line at x 200, so it
    // stays beyond 30 even without the stroke's half width.
    EXPECT_GT(findings.worstEdgeDistance, 30);
    EXPECT_EQ(findings.splitAreas, 1);
}

TEST_F(RegionMapCheckTest, AFigureOfOneAreaIsFound) {
    // Starting at x 0 turns the whole right square into region 1. The lines still bound it, so
    // this is reported through oneArea and not as a fault.
    Repaint(2, 1, 0);
    const RegionMapFindings findings = RegionMapCheck::Check(lines, map, {});
    EXPECT_EQ(findings.fault, "");
    EXPECT_TRUE(findings.oneArea);
    EXPECT_DOUBLE_EQ(findings.largestShare, 1.0);
}

TEST_F(RegionMapCheckTest, AMapOfAnotherSizeFails) {
    // The pixels shrink with the height, so the map agrees with itself and differs only from the
    // lines' size.
    map.height = 100;
    map.pixels.resize(size_t(kWidth) * 100);
    EXPECT_FALSE(RegionMapCheck::Check(lines, map, {}).fault.empty());
}

}  // namespace

}  // namespace builder
