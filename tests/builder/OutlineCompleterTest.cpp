#include "builder/OutlineCompleter.h"

#include <gtest/gtest.h>

#include "builder/RegionMapBuilder.h"
#include "builder/RegionMapCheck.h"
#include "builder/SvgArt.h"
#include "tests/builder/ContentTestArt.h"
#include "tests/support/TemporaryFolder.h"

namespace builder {

namespace {

constexpr int kWidth = 400;
constexpr int kHeight = 300;

int Alpha(const engine::DecodedImage& image, int x, int y) {
    return image.pixels[(size_t(y) * kWidth + x) * 4 + 3];
}

// Where the colour shapes have an edge that no line follows, a thin line is drawn; where the
// lines follow every edge, the outline stays as drawn. The squares' points: the left one's
// centre at x 112, y 150; the bottom edge at y 250; the spot's left edge at x 62.
TEST(OutlineCompleterTest, DrawsTheColourEdgesNoLineFollows) {
    struct Case {
        const char* name;
        const char* svg;
        // A point on the colour edge no line follows, or none.
        int edgeX;
        int edgeY;
        // Ten pixels from there, across the edge.
        int acrossX;
        int acrossY;
        int regions;
    };
    for (const Case& c : {Case{"lines everywhere", kTwoSquaresSvg, -1, -1, 0, 0, 3},
                          Case{"open chin", kOpenChinSvg, 112, 250, 112, 240, 3},
                          Case{"colour spot", kColourSpotSvg, 62, 150, 72, 150, 4}}) {
        SCOPED_TRACE(c.name);
        TemporaryFolder folder;
        std::string error;
        auto art = SvgArt::Load(folder.Write("art.svg", c.svg), error);
        ASSERT_NE(art, nullptr) << error;
        const engine::DecodedImage line = art->Render(SvgArt::Layer::LINE, kWidth, kHeight, 0.06f);
        const engine::DecodedImage completed = OutlineCompleter::Complete(
            art->Render(SvgArt::Layer::COLOR, kWidth, kHeight, 0.06f), line, {});
        if (c.edgeX < 0) {
            EXPECT_EQ(completed, line);
        } else {
            EXPECT_EQ(Alpha(line, c.edgeX, c.edgeY), 0);
            EXPECT_EQ(Alpha(completed, c.edgeX, c.edgeY), 255);
            EXPECT_EQ(Alpha(completed, c.acrossX, c.acrossY), 0) << "the line is thin";
        }
        const auto map = RegionMapBuilder::Build(completed, {}, error);
        ASSERT_TRUE(map) << error;
        EXPECT_EQ(map->regionCount, c.regions);
        EXPECT_EQ(RegionMapCheck::Check(completed, map->image, {}).fault, "");
    }
}

}  // namespace

}  // namespace builder
