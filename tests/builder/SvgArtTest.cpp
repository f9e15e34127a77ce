/*
 * Renders a small drawing layer by layer and checks colours, alpha and placement in the finished
 * pixels, then the errors for files that cannot be loaded. The placement test reduces a rendered
 * picture to the bounds of its drawn pixels and compares these with values worked out from the
 * drawing's proportions.
 */
#include "builder/SvgArt.h"

#include <gtest/gtest.h>

#include "tests/builder/ContentTestArt.h"
#include "tests/support/TemporaryFolder.h"

namespace builder {

namespace {

// The starting values lose to any real pixel, so the first one drawn sets all four sides. With
// nothing drawn, right stays below left.
struct Bounds {
    int left = 1 << 30;
    int top = 1 << 30;
    int right = -1;
    int bottom = -1;
};

// Any alpha above 0 counts, so faint antialiased edges widen the bounds, and right and bottom are
// the last drawn pixels, not one past them.
Bounds Drawn(const engine::DecodedImage& image) {
    Bounds bounds;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            if (image.pixels[(size_t(y) * image.width + x) * 4 + 3] > 0) {
                bounds.left = std::min(bounds.left, x);
                bounds.right = std::max(bounds.right, x);
                bounds.top = std::min(bounds.top, y);
                bounds.bottom = std::max(bounds.bottom, y);
            }
        }
    }
    return bounds;
}

TEST(SvgArtTest, LayersDrawTheirOwnGroupInStraightAlpha) {
    TemporaryFolder folder;
    std::string error;
    auto art = SvgArt::Load(folder.Write("art.svg", kTwoSquaresSvg), error);
    ASSERT_NE(art, nullptr) << error;

    const engine::DecodedImage color = art->Render(SvgArt::Layer::COLOR, 400, 300, 0.06f);
    ASSERT_EQ(color.channels, 4);
    ASSERT_EQ(color.pixels.size(), size_t(400) * 300 * 4);
    // The centre of the left square, well away from strokes and antialiasing, so the colour must
    // match exactly.
    const uint8_t* inside = &color.pixels[(size_t(150) * 400 + 112) * 4];
    EXPECT_EQ(inside[0], 0xf4);
    EXPECT_EQ(inside[1], 0xaa);
    EXPECT_EQ(inside[2], 0x41);
    EXPECT_EQ(inside[3], 255);

    const engine::DecodedImage line = art->Render(SvgArt::Layer::LINE, 400, 300, 0.06f);
    EXPECT_EQ(line.pixels[(size_t(150) * 400 + 112) * 4 + 3], 0) << "no line inside a square";
    EXPECT_EQ(line.pixels[(size_t(150) * 400 + 200) * 4 + 3], 255) << "the middle line";
    for (size_t i = 0; i < line.pixels.size(); i += 4) {
        if (line.pixels[i + 3] > 0) {
            // Antialiased edges stay black once the alpha is taken out.
            ASSERT_EQ(line.pixels[i] + line.pixels[i + 1] + line.pixels[i + 2], 0) << i;
        }
    }
}

TEST(SvgArtTest, TheFigureFillsTheRectangleLessTheMarginAndIsCentred) {
    TemporaryFolder folder;
    std::string error;
    auto art = SvgArt::Load(folder.Write("art.svg", kTwoSquaresSvg), error);
    ASSERT_NE(art, nullptr) << error;
    // The drawing is 58 x 34 units (the squares and their stroke), wider than tall.
    const Bounds bounds = Drawn(art->Render(SvgArt::Layer::BOTH, 400, 300, 0.1f));
    // The margin is a share of the shorter side: 0.1 * 300 = 30 pixels on each side, which leaves
    // columns 30 to 369, 340 in all.
    EXPECT_NEAR(bounds.left, 30, 1);
    EXPECT_NEAR(bounds.right, 369, 1);
    // Rows run from 0 to 299, so their middle is 149.5.
    EXPECT_NEAR((bounds.top + bounds.bottom) / 2.0, 149.5, 1);
    // The width sets the scale: 340 / 58 is about 5.86 pixels per unit, which makes 34 units about
    // 199 pixels, less than the 240 available.
    EXPECT_NEAR(bounds.bottom - bounds.top, 340.0 * 34 / 58, 2);
}

TEST(SvgArtTest, MissingOrBrokenFilesGiveAReason) {
    TemporaryFolder folder;
    std::string error;
    EXPECT_EQ(SvgArt::Load(folder.path() / "none.svg", error), nullptr);
    EXPECT_NE(error.find("none.svg"), std::string::npos) << error;
    // Without this, the reason left by the missing file would satisfy the last check.
    error.clear();
    EXPECT_EQ(SvgArt::Load(folder.Write("bad.svg", "<svg"), error), nullptr);
    EXPECT_FALSE(error.empty());
}

TEST(SvgArtTest, FileOfNamesTheColourSvg) {
    EXPECT_EQ(SvgArt::FileOf("/art", "1F436"), std::filesystem::path("/art/color/svg/1F436.svg"));
}

}  // namespace

}  // namespace builder
