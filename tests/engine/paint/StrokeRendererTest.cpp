/*
 * Checks the pixels that strokes and single dabs leave on a 200x100 layer. A stroke is a begin,
 * some moves and an end; it is bound to the region given at its begin, or to none, and its touched
 * rectangle can be read after the end. Layer bytes are compared with an earlier copy, with the
 * texture's tile or with the alpha blending formula worked out for one pixel at a time. The
 * renderer paints into the fixture's own layer, so tests clear it or copy it first where earlier
 * paint would matter.
 */
#include "engine/paint/StrokeRenderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <random>
#include <vector>

#include "engine/paint/Brushes.h"

namespace engine {
namespace {

constexpr int kWidth = 200;
constexpr int kHeight = 100;

// A region map whose id is given per pixel.
RegionIndex Regions(int width, int height, const std::function<uint8_t(int, int)>& id) {
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint8_t* p = rgba.data() + (static_cast<size_t>(y) * width + x) * 4;
            p[0] = p[1] = p[2] = id(x, y);
            p[3] = 255;
        }
    }
    return RegionIndex::FromRegionMap(Texture("regions", width, height, std::move(rgba)));
}

// A 4x4 opaque tile whose every pixel differs.
std::shared_ptr<Texture> Tile() {
    // Red goes up by 16 a pixel to 15 * 16 = 240, so no two pixels are equal and no channel
    // overflows its byte.
    std::vector<uint8_t> rgba;
    for (int i = 0; i < 16; ++i) {
        rgba.insert(rgba.end(), {static_cast<uint8_t>(i * 16), static_cast<uint8_t>(255 - i * 8),
                                 static_cast<uint8_t>(i * 5), 255});
    }
    return std::make_shared<Texture>("tile", 4, 4, std::move(rgba));
}

LineConfig Line(const char* brush) {
    LineConfig line;
    line.name = "line";
    line.brush = Brushes::Find(brush);
    line.color = Color::FromRgba(0xD02040FF);
    // The two textured brushes get white and the tile, so that painted pixels can be compared with
    // the tile's own bytes.
    if (line.brush->kind == BrushKind::WALLPAPER || line.brush->kind == BrushKind::SPARKLES) {
        line.color = Color::White();
        line.texture = Tile();
    }
    return line;
}

const uint8_t* Pixel(const PaintLayer& layer, int x, int y) {
    return layer.Row(y) + x * 4;
}

// The bounding box of the pixels that differ.
PixelRect Changed(const std::vector<uint8_t>& before, const PaintLayer& after) {
    // The limits start inside out, so a maxX still at -1 means that nothing differs and gives the
    // empty rectangle. One changed pixel at (3, 5) gives {3, 5, 1, 1}.
    int minX = kWidth, minY = kHeight, maxX = -1, maxY = -1;
    for (int y = 0; y < after.height(); ++y) {
        for (int x = 0; x < after.width(); ++x) {
            const size_t i = (static_cast<size_t>(y) * after.width() + x) * 4;
            if (!std::equal(before.begin() + i, before.begin() + i + 4,
                            after.pixels().begin() + i)) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
        }
    }
    return maxX < 0 ? PixelRect{} : PixelRect{minX, minY, maxX - minX + 1, maxY - minY + 1};
}

// The fill brush is left out, as it lays no stroke; a test further down expects nothing from it.
const char* const kStrokeBrushes[] = {"pencil", "marker",    "paintbrush",
                                      "spray",  "wallpaper", "sparkles"};

// A page whose left half is region 0 and right half region 1, with a line of region 2
// between them.
struct StrokeRendererTest : ::testing::Test {
    // Region 0 is x 0 to 97, region 2 is x 98 to 101 and region 1 starts at x 102.
    RegionIndex regions = Regions(kWidth, kHeight, [](int x, int) {
        return static_cast<uint8_t>(x < 98 ? 0 : x < 102 ? 2 : 1);
    });
    PaintLayer layer{kWidth, kHeight};
    GlitterMask glitter{kWidth, kHeight, 4};
    // Built from the three members above, which must therefore be declared before it.
    StrokeRenderer renderer{layer, regions, &glitter};
};

TEST_F(StrokeRendererTest, StrokesStayInTheRegionWhereTheyBegan) {
    for (const char* brush : kStrokeBrushes) {
        layer.Clear();
        renderer.Begin(Line(brush), {20, 50}, 0);
        // The path crosses the line, goes on in the far region and comes back, so checking the
        // region at the first crossing alone would not be enough.
        renderer.MoveTo({180, 50});
        renderer.MoveTo({180, 90});
        renderer.MoveTo({10, 10});
        renderer.End();
        int paintedLeft = 0;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                if (x >= 98) {
                    ASSERT_EQ(Pixel(layer, x, y)[3], 0) << brush << " at " << x << "," << y;
                } else if (Pixel(layer, x, y)[3] != 0) {
                    ++paintedLeft;
                }
            }
        }
        EXPECT_GT(paintedLeft, 50) << brush;
        // The stroke reaches the line it may not cross.
        EXPECT_GE(renderer.touched().x + renderer.touched().width, 90) << brush;
    }
}

TEST_F(StrokeRendererTest, StrokeWithoutRegionCrossesLines) {
    renderer.Begin(Line("pencil"), {20, 50}, RegionIndex::kNone);
    renderer.MoveTo({180, 50});
    renderer.End();
    // Column 100 lies on the dividing line and column 150 beyond it; both must be painted when the
    // stroke is bound to no region.
    EXPECT_NE(Pixel(layer, 100, 50)[3], 0);
    EXPECT_NE(Pixel(layer, 150, 50)[3], 0);
}

TEST_F(StrokeRendererTest, TouchedIsExactlyWhatChanged) {
    for (const char* brush : kStrokeBrushes) {
        layer.Clear();
        // Earlier paint under the stroke must not hide changes from the comparison.
        renderer.Begin(Line("paintbrush"), {60, 30}, 0);
        renderer.End();
        // Clears away the first stroke's dirty rectangle, so that the one read at the end belongs
        // to the second stroke alone.
        layer.TakeDirty();
        const std::vector<uint8_t> before = layer.pixels();
        renderer.Begin(Line(brush), {30, 60}, 0);
        renderer.MoveTo({70, 40});
        renderer.MoveTo({150, 45});
        renderer.End();
        // The last move goes on into region 1, where nothing may be painted. A rectangle that also
        // counted the paint cut off there would be too wide.
        EXPECT_EQ(renderer.touched(), Changed(before, layer)) << brush;
        EXPECT_EQ(layer.TakeDirty(), renderer.touched()) << brush;
    }
}

TEST_F(StrokeRendererTest, FastStrokesLeaveNoGaps) {
    const RegionIndex none;
    // One long jump, and many moves shorter than the dab spacing.
    for (const float stepLength : {400.0f, 0.7f}) {
        PaintLayer page(kWidth, kHeight);
        StrokeRenderer painter(page, none, nullptr);
        painter.Begin(Line("pencil"), {5, 20}, RegionIndex::kNone);
        // A step of 400 is cut to x 195 at once and gives one move across 190 columns; a step of
        // 0.7 gives 272 short ones. The last x is exactly 195, which ends the loop.
        for (float x = 5; x < 195;) {
            x = std::min(x + stepLength, 195.0f);
            painter.MoveTo({x, 20 + (x - 5) * 0.4f});
        }
        painter.End();
        // The path goes from (5, 20) to (195, 96), 0.4 rows a column, so the nearest pixel in each
        // column must hold paint.
        for (int x = 5; x <= 195; ++x) {
            const int y = static_cast<int>(std::lround(20 + (x - 5) * 0.4f));
            EXPECT_NE(Pixel(page, x, y)[3], 0) << "step " << stepLength << " x " << x;
        }
    }
}

TEST_F(StrokeRendererTest, SprayIsRepeatableForASeedAndScattersOverItsDisc) {
    const RegionIndex none;
    // Each call has a new layer and a new renderer, so the seed alone decides where the particles
    // fall.
    const auto spray = [&](uint32_t seed) {
        PaintLayer page(kWidth, kHeight);
        StrokeRenderer painter(page, none, nullptr);
        painter.SetSeed(seed);
        painter.Begin(Line("spray"), {100, 50}, RegionIndex::kNone);
        painter.End();
        return page;
    };
    const PaintLayer first = spray(7);
    EXPECT_EQ(first.pixels(), spray(7).pixels());
    EXPECT_NE(first.pixels(), spray(8).pixels());

    // The disc over which particles scatter is size times jitter wide, hence the half.
    const float radius = Brushes::Find("spray")->size * Brushes::Find("spray")->jitter / 2;
    int painted = 0;
    int leftHalf = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            if (Pixel(first, x, y)[3] != 0) {
                ++painted;
                leftHalf += x < 100 ? 1 : 0;
                // Distances are taken from the pixel's centre; the extra 1 leaves room for
                // particles placed on whole pixels.
                EXPECT_LE(std::hypot(x + 0.5f - 100, y + 0.5f - 50), radius + 1);
            }
        }
    }
    // Three in a hundred of the disc's pixels, fewer only where particles coincide.
    const float expected = 0.03f * 3.14159265f * radius * radius;
    // With a radius of 20, for example, expected would be 37.7, and 31 to 38 painted pixels would
    // pass.
    EXPECT_LE(painted, expected + 1);
    EXPECT_GE(painted, expected * 0.8f);
    // Between a quarter and three quarters must lie left of the centre, so scatter towards one
    // side only would fail.
    EXPECT_GT(leftHalf, painted / 4);
    EXPECT_LT(leftHalf, painted * 3 / 4);
}

TEST_F(StrokeRendererTest, SuccessiveStrokesScatterDifferently) {
    renderer.Begin(Line("spray"), {100, 50}, RegionIndex::kNone);
    renderer.End();
    const std::vector<uint8_t> once = layer.pixels();
    layer.Clear();
    // The seed is not set again, so the same stroke on a cleared layer must go on with new random
    // values.
    renderer.Begin(Line("spray"), {100, 50}, RegionIndex::kNone);
    renderer.End();
    EXPECT_NE(layer.pixels(), once);
}

TEST_F(StrokeRendererTest, MarkerOverlapsWithinAStrokeDoNotDarken) {
    const RegionIndex none;
    // With back set, the stroke returns two rows lower and covers row 50 a second time before it
    // ends. With secondStroke set, the same line is drawn again as a stroke of its own.
    const auto draw = [&](bool back, bool secondStroke) {
        PaintLayer page(kWidth, kHeight);
        StrokeRenderer painter(page, none, nullptr);
        painter.Begin(Line("marker"), {30, 50}, RegionIndex::kNone);
        painter.MoveTo({170, 50});
        if (back) {
            painter.MoveTo({30, 52});
        }
        painter.End();
        if (secondStroke) {
            painter.Begin(Line("marker"), {30, 50}, RegionIndex::kNone);
            painter.MoveTo({170, 50});
            painter.End();
        }
        return page;
    };
    const PaintLayer once = draw(false, false);
    const PaintLayer backAndForth = draw(true, false);
    const PaintLayer twice = draw(false, true);
    const uint8_t markerAlpha = Pixel(once, 100, 50)[3];
    EXPECT_NEAR(markerAlpha, 0.6f * 255, 2);
    // The columns stay 10 away from both ends of the stroke, where coverage may be lower.
    for (int x = 40; x < 160; ++x) {
        EXPECT_EQ(Pixel(backAndForth, x, 50)[3], markerAlpha) << x;
        EXPECT_EQ(Pixel(backAndForth, x, 50)[0], Pixel(once, x, 50)[0]) << x;
    }
    // A second stroke does build up, as a real marker does.
    EXPECT_GT(Pixel(twice, 100, 50)[3], markerAlpha + 40);
}

TEST_F(StrokeRendererTest, WallpaperRevealsTheTiledTexture) {
    const LineConfig line = Line("wallpaper");
    renderer.Begin(line, {100, 50}, RegionIndex::kNone);
    renderer.MoveTo({120, 50});
    renderer.End();
    const Texture& tile = *line.texture;
    for (int y = 35; y < 65; ++y) {
        for (int x = 90; x < 130; ++x) {
            // The tile repeats from the page's corner and not from the stroke's start: pixel (90,
            // 35) shows column 90 % 4 = 2 of row 35 % 4 = 3, which is texel 14.
            const uint8_t* texel = tile.pixels().data() + ((y % 4) * 4 + x % 4) * 4;
            ASSERT_TRUE(std::equal(texel, texel + 4, Pixel(layer, x, y))) << x << "," << y;
        }
    }
}

TEST_F(StrokeRendererTest, SparklesLayTheirTextureAndMarkTheGlitterInsideTheRegion) {
    const LineConfig line = Line("sparkles");
    renderer.Begin(line, {60, 50}, 0);
    renderer.MoveTo({140, 50});
    renderer.End();
    const uint8_t* texel = line.texture->pixels().data() + ((50 % 4) * 4 + 60 % 4) * 4;
    EXPECT_TRUE(std::equal(texel, texel + 4, Pixel(layer, 60, 50)));
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            if (Pixel(layer, x, y)[3] != 0) {
                // The reverse is not asked for: a cell holds 4x4 pixels, so it may be marked where
                // some of them have no paint.
                ASSERT_EQ(glitter.AtPixel(x, y), 255) << x << "," << y;
            }
        }
    }
    // Cells wholly in the other region stay dark.
    for (int cx = 102 / 4 + 1; cx < glitter.width(); ++cx) {
        // Cell 25 holds x 100 to 103 and so a part of the line; the first cell wholly in region 1
        // is 26, from x 104.
        for (int cy = 0; cy < glitter.height(); ++cy) {
            ASSERT_EQ(glitter.At(cx, cy), 0) << cx << "," << cy;
        }
    }
}

TEST_F(StrokeRendererTest, NothingIsDrawnWithoutAStrokeBrushOrForBadPoints) {
    LineConfig noBrush;
    // Three cases must draw nothing: a line without a brush, the fill brush, and a move after the
    // stroke has ended.
    renderer.Begin(noBrush, {50, 50}, 0);
    renderer.MoveTo({60, 50});
    renderer.End();
    renderer.Begin(Line("fill"), {50, 50}, 0);
    renderer.MoveTo({60, 50});
    renderer.End();
    renderer.MoveTo({70, 50});
    EXPECT_TRUE(renderer.touched().empty());
    EXPECT_EQ(layer.pixels(), std::vector<uint8_t>(layer.pixels().size(), 0));

    // Points that are not finite or lie far outside must not spoil the stroke: the next good point
    // still paints.
    renderer.Begin(Line("pencil"), {NAN, INFINITY}, 0);
    renderer.MoveTo({1e30f, -1e30f});
    renderer.MoveTo({50, 50});
    renderer.End();
    EXPECT_NE(Pixel(layer, 50, 50)[3], 0);
}

TEST_F(StrokeRendererTest, StampDabBlendsStraightAlphaOver) {
    const auto mask = DabMask::Get(9, 1);
    // Half-transparent blue over opaque red gives purple, still opaque.
    renderer.StampDab(*mask, {50, 50}, Color::FromRgba(0xFF0000FF), 0);
    const PixelRect changed = renderer.StampDab(*mask, {50, 50}, Color::FromRgba(0x0000FF80), 0);
    EXPECT_FALSE(changed.empty());
    const uint8_t* p = Pixel(layer, 50, 50);
    // Blue with alpha 128 leaves 255 - 128 = 127 of the red and adds 128 of its own.
    EXPECT_NEAR(p[0], 127, 1);
    EXPECT_NEAR(p[2], 128, 1);
    EXPECT_EQ(p[3], 255);
    // Half-transparent on transparent keeps its colour and alpha.
    renderer.StampDab(*mask, {20, 20}, Color::FromRgba(0x00FF0080), 0);
    // This points into the layer itself, so the checks after the next dab read the new bytes
    // through it.
    const uint8_t* q = Pixel(layer, 20, 20);
    EXPECT_EQ(q[1], 255);
    EXPECT_EQ(q[3], 128);
    // Two half-transparent layers: alpha 1 - 0.5 * 0.5, colour weighted by each one's share.
    renderer.StampDab(*mask, {20, 20}, Color::FromRgba(0xFF000080), 0);
    // Alpha is 128 + 128 * 127 / 255, about 191.7. The newer red holds 128 / 191.7 of it, which
    // gives 170, and the green is left with 85.
    EXPECT_NEAR(q[3], 191, 1);
    EXPECT_NEAR(q[0], 170, 1);
    EXPECT_NEAR(q[1], 85, 1);
}

// The fast paths for opaque paint, full coverage and transparent paint must give what the
// straight-alpha formula rounded to the nearest byte gives.
TEST_F(StrokeRendererTest, StampDabRoundsOverToTheNearestByte) {
    const auto pixel = DabMask::Get(1, 1);
    const uint8_t source[3] = {200, 13, 255};
    const uint8_t dest[3] = {0, 90, 171};
    // A mask one pixel wide centred on (10.5, 10.5) covers exactly the pixel (10, 10) that this
    // points to.
    uint8_t* p = layer.Row(10) + 10 * 4;
    for (const int da : {0, 1, 64, 128, 200, 254, 255}) {
        for (const int a : {1, 3, 64, 127, 128, 200, 254, 255}) {
            std::copy(dest, dest + 3, p);
            p[3] = static_cast<uint8_t>(da);
            renderer.StampDab(*pixel, {10.5f, 10.5f},
                              {source[0] / 255.0f, source[1] / 255.0f, source[2] / 255.0f,
                               static_cast<float>(a) / 255.0f},
                              RegionIndex::kNone);
            // For a 128 on opaque paint the total is 128 * 255 + 255 * 127 = 65025, and red is 200
            // * 128 * 255 / 65025 = 100.4, so 100. As a is at least 1, the total is never 0.
            const double total = a * 255.0 + da * (255.0 - a);
            for (int c = 0; c < 3; ++c) {
                const double value = (source[c] * a * 255.0 + dest[c] * da * (255.0 - a)) / total;
                EXPECT_EQ(p[c], std::floor(value + 0.5)) << "a " << a << " da " << da << " c " << c;
            }
            EXPECT_EQ(p[3], std::floor(total / 255 + 0.5)) << "a " << a << " da " << da;
        }
    }
}

// Several pixels are blended a step; each must still get what the formula gives it alone, on
// paint of every alpha, at the layer's edges and along region edges that cross the dab.
TEST_F(StrokeRendererTest, StampDabBlendsEveryPixelAsOnItsOwn) {
    // The fixed seed gives the same numbers in each run, so a failure can be repeated.
    std::mt19937 random(7);
    const auto byte = [&random] { return static_cast<uint8_t>(random() & 0xFF); };
    std::vector<uint8_t> ids(static_cast<size_t>(kWidth) * kHeight);
    for (uint8_t& id : ids) {
        // About one pixel in four is region 1, so region edges fall in the middle of the pixels
        // blended together.
        id = random() % 4 == 0 ? 1 : 0;
    }
    const RegionIndex speckled =
        Regions(kWidth, kHeight, [&ids](int x, int y) { return ids[y * kWidth + x]; });
    // Paints on the fixture's layer, but with the speckled regions and without a glitter mask.
    StrokeRenderer stamper{layer, speckled, nullptr};
    for (int stamp = 0; stamp < 60; ++stamp) {
        // Rows of opaque paint, and rows where any alpha may come next to any other.
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                uint8_t* p = layer.Row(y) + x * 4;
                const int pick = static_cast<int>(random() % 4);
                p[0] = byte();
                p[1] = byte();
                p[2] = byte();
                // Every third row is opaque throughout. Elsewhere about a quarter of the pixels
                // are opaque, a quarter are transparent and the rest get a random alpha.
                p[3] = y % 3 == 0 || pick == 0 ? 255 : pick == 1 ? 0 : byte();
            }
        }
        const std::vector<uint8_t> before = layer.pixels();
        const float sizes[] = {1, 3, 5, 6, 9, 13, 17, 48, 61};
        const auto mask = DabMask::Get(sizes[random() % 9], random() % 2 == 0 ? 0.3f : 1.0f);
        // Every third stamp is opaque; the others take an alpha from 1 to 255, never 0, which
        // would paint nothing.
        const int alpha = stamp % 3 == 0 ? 255 : 1 + static_cast<int>(random() % 255);
        const uint8_t source[3] = {byte(), byte(), byte()};
        // x runs from -20.25 to 218.75 and y from -20.25 to 118.75, so dabs may hang over the
        // edges or miss the layer. The quarter keeps the corner worked out below away from a half,
        // where a tiny error would change the rounding.
        const Vector2 centre{static_cast<float>(random() % (kWidth + 40)) - 20.25f,
                             static_cast<float>(random() % (kHeight + 40)) - 20.25f};
        // Of four stamps one is bound to no region, one to region 1 and two to region 0.
        const uint16_t region = stamp % 4 == 0 ? RegionIndex::kNone : stamp % 4 == 1 ? 1 : 0;
        const PixelRect changed = stamper.StampDab(
            *mask, centre,
            {source[0] / 255.0f, source[1] / 255.0f, source[2] / 255.0f, alpha / 255.0f}, region);
        // The mask's corner is the centre less half its size, rounded: centre 30.75 with size 9
        // gives 26.25, so the mask covers x 26 to 34.
        const int left =
            static_cast<int>(std::lround(centre.x - static_cast<float>(mask->size()) / 2));
        const int top =
            static_cast<int>(std::lround(centre.y - static_cast<float>(mask->size()) / 2));
        int minX = kWidth, minY = kHeight, maxX = -1, maxY = -1;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                const uint8_t* was = before.data() + (static_cast<size_t>(y) * kWidth + x) * 4;
                const uint8_t* p = Pixel(layer, x, y);
                const bool under = x >= left && x < left + mask->size() && y >= top &&
                                   y < top + mask->size() &&
                                   (region == RegionIndex::kNone || ids[y * kWidth + x] == region);
                // Coverage times the paint's alpha, rounded to a byte. Coverage 1 with alpha 100
                // gives 0.39 and so 0: such a pixel lies under the mask but must keep its bytes
                // and stay out of the returned rectangle.
                const int a = under ? static_cast<int>(
                                          std::lround(mask->Row(y - top)[x - left] * alpha / 255.0))
                                    : 0;
                if (a == 0) {
                    ASSERT_TRUE(std::equal(was, was + 4, p)) << "x " << x << " y " << y;
                    continue;
                }
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
                // From here on a is at least 1, so the total is at least 255 and can be divided
                // by, even over transparent paint.
                const double total = a * 255.0 + was[3] * (255.0 - a);
                for (int c = 0; c < 3; ++c) {
                    const double value =
                        (source[c] * a * 255.0 + was[c] * was[3] * (255.0 - a)) / total;
                    ASSERT_EQ(p[c], std::floor(value + 0.5))
                        << "x " << x << " y " << y << " c " << c << " a " << a;
                }
                ASSERT_EQ(p[3], std::floor(total / 255 + 0.5)) << "x " << x << " y " << y;
            }
        }
        // When no pixel was written, maxX is still -1 and the stamp must have returned the empty
        // rectangle.
        const PixelRect written =
            maxX < 0 ? PixelRect{} : PixelRect{minX, minY, maxX - minX + 1, maxY - minY + 1};
        EXPECT_EQ(changed, written) << "stamp " << stamp;
    }
}

}  // namespace
}  // namespace engine
