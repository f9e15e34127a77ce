/*
 * Renders small tiles and inspects their pixels directly: wallpapers must be opaque and patterned,
 * sparkle tiles must join at their left and right edges, and glitter frames must be repeatable yet
 * change with the frame.
 */
#include "builder/extras/PatternPainter.h"

#include <gtest/gtest.h>

namespace builder {

namespace {

TEST(PatternPainterTest, EveryWallpaperIsAnOpaqueTile) {
    for (const std::string& pattern : PatternPainter::Patterns()) {
        const auto tile = PatternPainter::Wallpaper(pattern, 64, {255, 255, 255}, {0, 0, 0});
        ASSERT_TRUE(tile) << pattern;
        EXPECT_EQ(tile->width, 64);
        EXPECT_EQ(tile->channels, 4);
        bool opaque = true;
        bool twoColours = false;
        // Pixels take four bytes with alpha last. Comparing only the first channel with that of
        // the first pixel is enough, since the two colours passed in are white and black.
        for (size_t i = 0; i < tile->pixels.size(); i += 4) {
            opaque = opaque && tile->pixels[i + 3] == 255;
            twoColours = twoColours || tile->pixels[i] != tile->pixels[0];
        }
        EXPECT_TRUE(opaque) << pattern;
        EXPECT_TRUE(twoColours) << pattern;
    }
    EXPECT_FALSE(PatternPainter::Wallpaper("plaid", 64, {}, {}));
}

TEST(PatternPainterTest, SparklesWrapWithoutASeam) {
    const auto tile = PatternPainter::Sparkles(64, {200, 40, 40}, {40, 40, 200}, 7);
    // The blend is periodic; only specks (white) may differ across the edge.
    int blendStep = 0;
    for (int y = 0; y < 64; ++y) {
        // For row 0 these are offsets 252 and 0, the rightmost and leftmost pixels, which become
        // neighbours when the tile repeats.
        const size_t a = (static_cast<size_t>(y) * 64 + 63) * 4;
        const size_t b = static_cast<size_t>(y) * 64 * 4;
        // Both blend colours have green 40, so a green of 100 or more marks a speck, and that row
        // is left out.
        if (tile.pixels[a + 1] < 100 && tile.pixels[b + 1] < 100) {
            blendStep = std::max(blendStep, std::abs(tile.pixels[a] - tile.pixels[b]));
        }
    }
    EXPECT_LE(blendStep, 12);
}

TEST(PatternPainterTest, GlitterFramesDifferButKeepTheirTwinklesInPlace) {
    const auto first = PatternPainter::GlitterFrame(64, 0, 8, 3);
    const auto again = PatternPainter::GlitterFrame(64, 0, 8, 3);
    const auto later = PatternPainter::GlitterFrame(64, 4, 8, 3);
    EXPECT_EQ(first, again);
    EXPECT_NE(first, later);
}

}  // namespace

}  // namespace builder
