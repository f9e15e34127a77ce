/*
 * Checks how the lit points of a small overlay are stamped as stars onto a larger RGBA picture.
 * Each overlay point stands for a square of picture pixels and its alpha sets the star's
 * brightness. The star is centred in that square and adds colour without touching the picture's
 * alpha. Points that are too dim are skipped, and stars are clipped at the picture's edges.
 */
#include "engine/paint/GlitterStars.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace engine {
namespace {

// An overlay of 3x2 points, all clear but the ones given, in the sparkle's warm white.
Texture Overlay(std::vector<std::pair<int, uint8_t>> lit) {
    std::vector<uint8_t> pixels(3 * 2 * 4, 0);
    for (const auto& [index, alpha] : lit) {
        // The index runs along the rows, 3 points to a row, so 4 is column 1 of row 1.
        uint8_t* p = pixels.data() + index * 4;
        p[0] = 255;
        p[1] = 250;
        p[2] = 220;
        p[3] = alpha;
    }
    return Texture("overlay", 3, 2, std::move(pixels));
}

// A black picture of 3x2 points of 8 pixels each.
struct Picture {
    static constexpr int kWidth = 24;
    static constexpr int kHeight = 16;
    std::vector<uint8_t> rgba = std::vector<uint8_t>(kWidth * kHeight * 4, 0);

    void Stamp(const Texture& overlay) {
        GlitterStars::Stamp(overlay, 8, rgba.data(), kWidth, kHeight, kWidth * 4);
    }
    const uint8_t* At(int x, int y) const { return rgba.data() + (y * kWidth + x) * 4; }
    // Tests the half-open box from (left, top) up to but not including (right, bottom). Alpha is
    // ignored.
    bool Black(int left, int top, int right, int bottom) const {
        for (int y = top; y < bottom; ++y) {
            for (int x = left; x < right; ++x) {
                if (At(x, y)[0] != 0 || At(x, y)[1] != 0 || At(x, y)[2] != 0) {
                    return false;
                }
            }
        }
        return true;
    }
};

TEST(GlitterStarsTest, StarSizeFollowsTheSpacingWithinItsBounds) {
    // A spacing of 8 gives a star one and a half times as wide; 0.5 and 500 run into the lower and
    // upper bounds.
    EXPECT_EQ(GlitterStars::Size(8), 12);
    EXPECT_EQ(GlitterStars::Size(0.5f), 3);
    EXPECT_EQ(GlitterStars::Size(500), 64);
    const std::vector<uint8_t> star = GlitterStars::Pixels(12);
    ASSERT_EQ(star.size(), 12u * 12 * 4);
    EXPECT_EQ(star[(6 * 12 + 6) * 4 + 3], 255) << "solid in the middle";
    EXPECT_EQ(star[3], 0) << "clear in the corner, between the rays";
}

TEST(GlitterStarsTest, ALitPointShinesAtItsPlaceOnly) {
    Picture picture;
    picture.Stamp(Overlay({{4, 255}}));  // the middle point of the lower row
    // Point 4 is column 1, row 1, so its centre is at 1 * 8 + 4 = 12 both ways. A 12-pixel star
    // around it starts at 6, which is why the dark areas below end there or earlier.
    const uint8_t* centre = picture.At(12, 12);
    EXPECT_EQ(centre[0], 255);
    EXPECT_EQ(centre[1], 250);
    EXPECT_EQ(centre[2], 220);
    EXPECT_EQ(centre[3], 0) << "the alpha of the picture is left as it is";
    EXPECT_TRUE(picture.Black(0, 0, 24, 6)) << "the upper row stays dark";
    EXPECT_TRUE(picture.Black(0, 0, 5, 16)) << "so does the left point's place";
    EXPECT_GT(picture.At(9, 12)[0], 0) << "a ray reaches out sideways";
    EXPECT_LT(picture.At(9, 12)[0], 128) << "and fades";
}

TEST(GlitterStarsTest, BrightnessScalesTheStarAndDimPointsAreSkipped) {
    Picture half;
    half.Stamp(Overlay({{0, 128}}));
    // An alpha of 128 out of 255 scales the star's full red to about 128, give or take rounding.
    EXPECT_NEAR(half.At(4, 4)[0], 128, 1);

    Picture dim;
    // One point sits just under the threshold and the other is fully clear.
    dim.Stamp(Overlay({{0, GlitterStars::kDimmest - 1}, {5, 0}}));
    EXPECT_TRUE(dim.Black(0, 0, Picture::kWidth, Picture::kHeight));
}

TEST(GlitterStarsTest, StarsAtTheEdgesAreCutOffByThePicture) {
    // Points of 8 pixels in a picture of 20x12: the stars of the right column and the lower row
    // hang over the edges.
    std::vector<uint8_t> rgba(20 * 12 * 4, 0);
    GlitterStars::Stamp(Overlay({{0, 255}, {2, 255}, {3, 255}, {5, 255}}), 8, rgba.data(), 20, 12,
                        20 * 4);
    EXPECT_EQ(rgba[(4 * 20 + 4) * 4], 255);
    // Point 5 has its centre at (20, 12), just outside the picture, so (19, 11) is the nearest
    // pixel that can show it.
    EXPECT_GT(rgba[(11 * 20 + 19) * 4], 128) << "the visible part of the corner's star";
    // The nearest centres are at x 4 and x 20, both 8 pixels away, while a 12-pixel star reaches
    // about 6.
    EXPECT_EQ(rgba[(0 * 20 + 12) * 4], 0) << "far from every point";
}

}  // namespace
}  // namespace engine
