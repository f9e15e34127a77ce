#include "engine/render/Renderer.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <memory>

#include "engine/platform/DeviceInfo.h"
#include "engine/render/Texture.h"
#include "tests/engine/render/RenderTestSupport.h"
#include "tests/support/TemporaryFolder.h"

namespace engine {
namespace {

using render_test::PixelAt;
using render_test::Rgba;
using render_test::Solid;

// The two sides differ, so code that mixes up width and height fails visibly.
constexpr int kWidth = 64;
constexpr int kHeight = 48;

// The order is bottom-left, top-left, top-right, bottom-right. A draw pins the matching corner of
// the source picture to each entry, so listing the same points in another order turns or mirrors
// the picture.
std::array<Vector2, 4> Box(float left, float bottom, float right, float top) {
    return {Vector2{left, bottom}, {left, top}, {right, top}, {right, bottom}};
}

// Two levels of tolerance absorb rounding in the blending. Alpha is not compared, so expected
// colours may leave it out.
void ExpectColor(const Rgba& actual, const Rgba& expected, const std::string& where) {
    SCOPED_TRACE(where);
    EXPECT_NEAR(actual.r, expected.r, 2);
    EXPECT_NEAR(actual.g, expected.g, 2);
    EXPECT_NEAR(actual.b, expected.b, 2);
}

class RendererTest : public ::testing::Test {
protected:
    // The driver variables have to be set before Open, since SDL reads them when it starts its
    // video system. The check is an EXPECT because GoogleTest's ASSERT macros return from the
    // function and cannot be used in a constructor.
    RendererTest() {
        render_test::UseDummyDrivers();
        std::string error;
        opened = renderer.Open({"test", kWidth, kHeight, true}, error);
        EXPECT_TRUE(opened) << error;
    }

    // Reads the whole frame back for each sample. That is slow but simple, and each call sees the
    // frame as it stands after the latest draw.
    Rgba At(int x, int y) {
        std::vector<uint8_t> rgba;
        EXPECT_TRUE(renderer.ReadPixels(rgba));
        return PixelAt(rgba, kWidth, kHeight, x, y);
    }

    Renderer renderer;
    bool opened = false;
};

TEST_F(RendererTest, OpenHeadlessSetsTheScreenSizeAndBecomesTheInstance) {
    EXPECT_TRUE(renderer.isOpen());
    EXPECT_TRUE(renderer.headless());
    EXPECT_EQ(renderer.width(), kWidth);
    EXPECT_EQ(renderer.height(), kHeight);
    EXPECT_GT(renderer.maxTextureSize(), 0);
    EXPECT_EQ(DeviceInfo::screenWidth(), kWidth);
    EXPECT_EQ(DeviceInfo::screenHeight(), kHeight);
    EXPECT_EQ(Renderer::Instance(), &renderer);

    Renderer inner;
    std::string error;
    ASSERT_TRUE(inner.Open({"inner", 20, 10, true}, error)) << error;
    // The renderer opened last becomes the instance and sets the reported screen size. Closing it
    // hands the role back to the one that is still open.
    EXPECT_EQ(Renderer::Instance(), &inner);
    EXPECT_EQ(DeviceInfo::screenWidth(), 20);
    inner.Close();
    EXPECT_EQ(Renderer::Instance(), &renderer);
    EXPECT_FALSE(inner.isOpen());
}

TEST_F(RendererTest, WindowedOpenWorksOnTheDummyVideoDriver) {
    Renderer windowed;
    std::string error;
    ASSERT_TRUE(windowed.Open({"windowed", 40, 30, false}, error)) << error;
    EXPECT_FALSE(windowed.headless());
    EXPECT_EQ(windowed.width(), 40);
    EXPECT_EQ(windowed.height(), 30);
    EXPECT_EQ(DeviceInfo::screenWidth(), 40);
    EXPECT_EQ(DeviceInfo::screenHeight(), 30);

    windowed.BeginFrame(Color::Black());
    windowed.FillQuad(Box(0, 0, 10, 10), Color{1, 0, 0, 1});
    std::vector<uint8_t> rgba;
    // The pixels are read before Present, because a back buffer need not keep its contents once it
    // has been shown.
    ASSERT_TRUE(windowed.ReadPixels(rgba));
    ExpectColor(PixelAt(rgba, 40, 30, 5, 5), {255, 0, 0}, "inside");
    ExpectColor(PixelAt(rgba, 40, 30, 5, 20), {0, 0, 0}, "above");
    windowed.Present();
    windowed.Close();
    EXPECT_EQ(Renderer::Instance(), &renderer);
}

TEST_F(RendererTest, OpenRejectsASizeThatIsNotPositive) {
    Renderer other;
    std::string error;
    EXPECT_FALSE(other.Open({"bad", 0, 10, true}, error));
    EXPECT_FALSE(error.empty());
    // A failed Open must not take the instance role away from the renderer that is already open.
    EXPECT_EQ(Renderer::Instance(), &renderer);
}

TEST_F(RendererTest, FilledQuadLandsOnItsPixelsWithYUp) {
    renderer.BeginFrame(Color::Black());
    renderer.FillQuad(Box(10, 5, 20, 15), Color{1, 0, 0, 1});
    EXPECT_EQ(renderer.drawCalls(), 1);

    std::vector<uint8_t> rgba;
    ASSERT_TRUE(renderer.ReadPixels(rgba));
    ASSERT_EQ(rgba.size(), static_cast<size_t>(kWidth * kHeight * 4));
    ExpectColor(PixelAt(rgba, kWidth, kHeight, 15, 10), {255, 0, 0}, "inside");
    ExpectColor(PixelAt(rgba, kWidth, kHeight, 15, 30), {0, 0, 0}, "above");
    ExpectColor(PixelAt(rgba, kWidth, kHeight, 5, 10), {0, 0, 0}, "left");
    // Near the bottom of the screen means near the end of the rows from the top.
    const size_t rowFromTop = kHeight - 1 - 10;
    // Indexes the buffer without the helper, so an error in its flip cannot hide one in the
    // renderer. Screen row 10 is row 48 - 1 - 10 = 37 from the top, which puts the red byte of
    // (15, 10) at (37 * 64 + 15) * 4 = 9532.
    EXPECT_EQ(rgba[(rowFromTop * kWidth + 15) * 4], 255);
}

TEST_F(RendererTest, TextureKeepsItsTopRowAtTheTopOfTheQuad) {
    // Top row red, bottom row blue.
    std::vector<uint8_t> pixels = Solid(2, 1, {255, 0, 0, 255});
    const std::vector<uint8_t> blue = Solid(2, 1, {0, 0, 255, 255});
    pixels.insert(pixels.end(), blue.begin(), blue.end());
    // Each texel covers ten screen rows of the quad, so the texel centres lie at y 15 and 25. The
    // samples at 14 and 26 are beyond both centres, where even smooth filtering would give the
    // pure colours.
    Texture texture("stripes", 2, 2, pixels);

    renderer.BeginFrame(Color::Black());
    renderer.DrawTexture(texture, {0, 0, 2, 2}, Box(10, 10, 30, 30), Color::White());

    ExpectColor(At(20, 26), {255, 0, 0}, "upper half");
    ExpectColor(At(20, 14), {0, 0, 255}, "lower half");
    ExpectColor(At(20, 35), {0, 0, 0}, "outside");
}

TEST_F(RendererTest, SourceRectangleSelectsPartOfTheTexture) {
    // Left column red, right column green.
    Texture texture("columns", 2, 1, {255, 0, 0, 255, 0, 255, 0, 255});

    renderer.BeginFrame(Color::Black());
    // The source starts at column 1 and is one column wide. The samples close to both sides of the
    // quad would show red if the neighbouring column bled in.
    renderer.DrawTexture(texture, {1, 0, 1, 1}, Box(0, 0, 20, 20), Color::White());

    ExpectColor(At(3, 10), {0, 255, 0}, "left of the quad");
    ExpectColor(At(17, 10), {0, 255, 0}, "right of the quad");
}

TEST_F(RendererTest, CornersTurnAndMirrorTheTexture) {
    // Left half red, right half green; wide enough that a texel is far below a screen pixel.
    std::vector<uint8_t> pixels;
    for (int i = 0; i < 64 * 64; ++i) {
        const bool left = i % 64 < 32;
        pixels.insert(pixels.end(), {static_cast<uint8_t>(left ? 255 : 0),
                                     static_cast<uint8_t>(left ? 0 : 255), 0, 255});
    }
    Texture texture("halves", 64, 64, pixels);
    // `red` and `green` are the screen points where the two halves of the texture must appear for
    // the given corners.
    struct Case {
        const char* name;
        std::array<Vector2, 4> corners;
        Vector2 red;
        Vector2 green;
    };
    // Every case fills the same square from 10 to 30, and only the corner order changes. In the
    // half turn the texture's bottom-left goes to (30, 30), which moves red to the right at x 26.
    // The mirrored case swaps left and right but keeps the top at the top, so red is also at x 26.
    const Case cases[] = {
        {"upright", Box(10, 10, 30, 30), {14, 20}, {26, 20}},
        // A quarter turn anticlockwise lays the left half along the bottom.
        {"quarter turn", {Vector2{30, 10}, {10, 10}, {10, 30}, {30, 30}}, {20, 14}, {20, 26}},
        {"half turn", {Vector2{30, 30}, {30, 10}, {10, 10}, {10, 30}}, {26, 20}, {14, 20}},
        {"mirrored", {Vector2{30, 10}, {30, 30}, {10, 30}, {10, 10}}, {26, 20}, {14, 20}},
    };
    for (const Case& c : cases) {
        renderer.BeginFrame(Color::Black());
        renderer.DrawTexture(texture, {0, 0, 64, 64}, c.corners, Color::White());
        const std::string name = c.name;
        ExpectColor(At(static_cast<int>(c.red.x), static_cast<int>(c.red.y)), {255, 0, 0},
                    name + " red");
        ExpectColor(At(static_cast<int>(c.green.x), static_cast<int>(c.green.y)), {0, 255, 0},
                    name + " green");
        ExpectColor(At(35, 20), {0, 0, 0}, name + " outside");
    }
}

// SDL's software renderer crashed on a turned triangle about a thousand pixels across (the
// start screen's sun rays on a tall phone screen); such quads are drawn as smaller cells.
TEST_F(RendererTest, TurnedQuadFarLargerThanTheScreenDrawsWithoutGaps) {
    // Left half red, right half green, as large as a real picture: the driver rounds texture
    // coordinates to whole texels.
    std::vector<uint8_t> pixels;
    for (int i = 0; i < 512 * 512; ++i) {
        const bool left = i % 512 < 256;
        pixels.insert(pixels.end(), {static_cast<uint8_t>(left ? 255 : 0),
                                     static_cast<uint8_t>(left ? 0 : 255), 0, 255});
    }
    Texture texture("halves", 512, 512, pixels);
    // 2400 pixels a side, turned by 30 degrees, with the screen's middle at a point where
    // cells meet, well inside one half.
    const Vector2 across{2078.46f, 1200};
    const Vector2 up{-1200, 2078.46f};
    struct Case {
        const char* name;
        float along;
        Rgba color;
    };
    for (const Case& c :
         {Case{"left half", 0.2f, {255, 0, 0}}, Case{"right half", 0.8f, {0, 255, 0}}}) {
        const Vector2 bottomLeft = Vector2{32, 24} - across * c.along - up * 0.4f;
        renderer.BeginFrame(Color::Black());
        renderer.DrawTexture(
            texture, {0, 0, 512, 512},
            {bottomLeft, bottomLeft + up, bottomLeft + up + across, bottomLeft + across},
            Color::White());
        std::vector<uint8_t> rgba;
        ASSERT_TRUE(renderer.ReadPixels(rgba));
        for (int y = 0; y < kHeight; y += 3) {
            for (int x = 0; x < kWidth; x += 3) {
                ExpectColor(
                    PixelAt(rgba, kWidth, kHeight, x, y), c.color,
                    std::string(c.name) + " at " + std::to_string(x) + "," + std::to_string(y));
            }
        }
    }
}

TEST_F(RendererTest, TintAndAlphaBlendOverTheBackground) {
    struct Case {
        const char* name;
        Rgba background;
        Rgba texel;
        Color tint;
        Rgba expected;
    };
    // The tint multiplies the texel, alpha included, and the result is blended over the
    // background. For "both alphas" the alpha is 128 / 255 * 0.5, about 0.25, and black over white
    // leaves 255 * 0.75, about 191. With a clear tint the background comes through unchanged.
    const Case cases[] = {
        {"tint", {0, 0, 0}, {255, 255, 255, 255}, {1, 0.5f, 0, 1}, {255, 128, 0}},
        {"tint alpha", {0, 0, 0}, {255, 255, 255, 255}, {1, 1, 1, 0.5f}, {128, 128, 128}},
        {"texel alpha", {0, 0, 255}, {255, 0, 0, 128}, Color::White(), {128, 0, 127}},
        {"both alphas", {255, 255, 255}, {0, 0, 0, 128}, {1, 1, 1, 0.5f}, {191, 191, 191}},
        {"invisible", {10, 20, 30}, {255, 255, 255, 255}, Color::Clear(), {10, 20, 30}},
    };
    for (const Case& c : cases) {
        Texture texture("texel", 1, 1, Solid(1, 1, c.texel));
        // The case lists only red, green and blue, which leaves its alpha at 0, so the background
        // is given full alpha here.
        const Color background{c.background.r / 255.0f, c.background.g / 255.0f,
                               c.background.b / 255.0f, 1};
        renderer.BeginFrame(background);
        renderer.DrawTexture(texture, {0, 0, 1, 1}, Box(0, 0, 16, 16), c.tint);
        ExpectColor(At(8, 8), c.expected, c.name);
    }
}

TEST_F(RendererTest, FilledQuadBlendsItsAlpha) {
    renderer.BeginFrame(Color::White());
    renderer.FillQuad(Box(0, 0, 16, 16), Color{0, 1, 0, 0.25f});
    // Red and blue keep three quarters of 255, about 191, while green gets a quarter from the quad
    // and three quarters from the background, which makes 255 again.
    ExpectColor(At(8, 8), {191, 255, 191}, "quarter green over white");
}

TEST_F(RendererTest, LaterDrawLandsOnTop) {
    renderer.BeginFrame(Color::Black());
    renderer.FillQuad(Box(0, 0, 30, 30), Color{1, 0, 0, 1});
    renderer.FillQuad(Box(20, 20, 40, 40), Color{0, 0, 1, 1});
    EXPECT_EQ(renderer.drawCalls(), 2);

    ExpectColor(At(10, 10), {255, 0, 0}, "first only");
    ExpectColor(At(25, 25), {0, 0, 255}, "overlap");
    ExpectColor(At(35, 35), {0, 0, 255}, "second only");
}

TEST_F(RendererTest, ClipLimitsDrawingToAScreenRectangle) {
    renderer.BeginFrame(Color::Black());
    // The clip is x, y, width, height, measured from the bottom-left like the quads, so only the
    // lowest ten rows of the left half stay open.
    renderer.SetClip({0, 0, 32, 10});
    renderer.FillQuad(Box(0, 0, kWidth, kHeight), Color::White());
    renderer.ClearClip();
    // Lies wholly outside the old clip, so it shows only if ClearClip really lifted the limit.
    renderer.FillQuad(Box(50, 40, 60, 46), Color{1, 0, 0, 1});

    ExpectColor(At(5, 5), {255, 255, 255}, "inside the clip");
    ExpectColor(At(5, 20), {0, 0, 0}, "above the clip");
    ExpectColor(At(40, 5), {0, 0, 0}, "right of the clip");
    ExpectColor(At(55, 43), {255, 0, 0}, "after the clip was cleared");
}

TEST_F(RendererTest, EmptyClipDrawsNothing) {
    renderer.BeginFrame(Color::Black());
    renderer.SetClip({10, 10, 0, 5});
    renderer.FillQuad(Box(0, 0, kWidth, kHeight), Color::White());
    // A clip of zero width means that nothing may be drawn, not that there is no clip, and the
    // skipped quad is not counted as a draw call.
    EXPECT_EQ(renderer.drawCalls(), 0);
    ExpectColor(At(10, 12), {0, 0, 0}, "inside the empty clip");
}

TEST_F(RendererTest, DirtyRectangleShowsAfterRedrawAndUntouchedTextureStays) {
    Texture changed("changed", 4, 4, Solid(4, 4, {255, 255, 255, 255}));
    Texture untouched("untouched", 4, 4, Solid(4, 4, {0, 0, 255, 255}));
    const auto drawBoth = [&] {
        renderer.DrawTexture(changed, {0, 0, 4, 4}, Box(0, 0, 16, 16), Color::White());
        renderer.DrawTexture(untouched, {0, 0, 4, 4}, Box(20, 0, 36, 16), Color::White());
    };
    renderer.BeginFrame(Color::Black());
    drawBoth();
    // Textures are uploaded when they are first drawn. The counter starts again with each frame,
    // so the second frame, with nothing changed, reports 0.
    EXPECT_EQ(renderer.uploads(), 2);
    EXPECT_FALSE(changed.dirty());

    renderer.BeginFrame(Color::Black());
    drawBoth();
    EXPECT_EQ(renderer.uploads(), 0);

    // Texture pixel (0, 0) is the top-left corner: screen (0..3, 12..15).
    changed.SetPixel(0, 0, Color{1, 0, 0, 1});
    std::vector<uint8_t>& pixels = changed.MutablePixels({3, 3, 1, 1});
    // MutablePixels returns the buffer of the whole texture, and the rectangle only says which
    // part will change. Texel (3, 3) is therefore addressed from the start of the buffer, at byte
    // (3 * 4 + 3) * 4 = 60.
    const size_t last = (3 * 4 + 3) * 4;
    pixels[last] = 0;
    pixels[last + 1] = 255;
    pixels[last + 2] = 0;
    renderer.BeginFrame(Color::Black());
    drawBoth();
    // Both edits, at opposite corners, go up in a single upload, and the untouched texture adds
    // none.
    EXPECT_EQ(renderer.uploads(), 1);
    EXPECT_FALSE(changed.dirty());

    ExpectColor(At(1, 14), {255, 0, 0}, "set pixel");
    // Texel (3, 3) is the bottom-right one. At four screen pixels a texel it covers x 12 to 15 and
    // y 0 to 3.
    ExpectColor(At(14, 1), {0, 255, 0}, "mutable pixels");
    ExpectColor(At(8, 8), {255, 255, 255}, "unchanged middle");
    ExpectColor(At(28, 8), {0, 0, 255}, "untouched texture");
}

TEST_F(RendererTest, TextureLargerThanTheLimitDrawsScaledDown) {
    // Eight pixels over the limit forces the renderer to keep a reduced copy, whatever limit this
    // machine reports.
    const int width = renderer.maxTextureSize() + 8;
    // Left half red, right half green.
    std::vector<uint8_t> row;
    for (int x = 0; x < width; ++x) {
        const bool left = x < width / 2;
        row.insert(row.end(), {static_cast<uint8_t>(left ? 255 : 0),
                               static_cast<uint8_t>(left ? 0 : 255), 0, 255});
    }
    std::vector<uint8_t> pixels = row;
    pixels.insert(pixels.end(), row.begin(), row.end());
    Texture wide("wide", width, 2, pixels);

    renderer.BeginFrame(Color::Black());
    renderer.DrawTexture(wide, {0, 0, width, 2}, Box(0, 0, 40, 10), Color::White());
    ExpectColor(At(5, 5), {255, 0, 0}, "left half");
    ExpectColor(At(35, 5), {0, 255, 0}, "right half");

    // A source rectangle names texture pixels even though the copy is smaller.
    renderer.BeginFrame(Color::Black());
    // If the source were taken in pixels of the reduced copy, it would start too far to the right
    // and run past the copy's edge.
    renderer.DrawTexture(wide, {width / 2, 0, width / 2, 2}, Box(0, 0, 40, 10), Color::White());
    ExpectColor(At(5, 5), {0, 255, 0}, "right half drawn alone");

    // A dirty rectangle of the scaled copy reaches the screen too.
    const PixelRect leftHalf{0, 0, width / 2, 2};
    std::vector<uint8_t>& mutablePixels = wide.MutablePixels(leftHalf);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < width / 2; ++x) {
            // The buffer still has the full row length, so each row steps by `width` although only
            // the left half is edited. Clearing red and setting blue is enough, because green is
            // already 0 there.
            const size_t at = (static_cast<size_t>(y) * width + x) * 4;
            mutablePixels[at] = 0;
            mutablePixels[at + 2] = 255;
        }
    }
    renderer.BeginFrame(Color::Black());
    renderer.DrawTexture(wide, {0, 0, width, 2}, Box(0, 0, 40, 10), Color::White());
    ExpectColor(At(5, 5), {0, 0, 255}, "left half after the change");
    ExpectColor(At(35, 5), {0, 255, 0}, "right half after the change");
}

TEST_F(RendererTest, EmptyTextureOrSourceDrawsNothing) {
    Texture empty("empty", 0, 0);
    Texture texel("texel", 1, 1, Solid(1, 1, {255, 255, 255, 255}));
    renderer.BeginFrame(Color::Black());
    renderer.DrawTexture(empty, {0, 0, 1, 1}, Box(0, 0, 16, 16), Color::White());
    renderer.DrawTexture(texel, {0, 0, 0, 1}, Box(0, 0, 16, 16), Color::White());
    // The source lies completely outside the single texel. Like the empty texture and the
    // zero-wide source above, it has to be dropped before any upload, as the zero counters
    // confirm.
    renderer.DrawTexture(texel, {5, 5, 1, 1}, Box(0, 0, 16, 16), Color::White());
    EXPECT_EQ(renderer.drawCalls(), 0);
    EXPECT_EQ(renderer.uploads(), 0);
    ExpectColor(At(8, 8), {0, 0, 0}, "nothing drawn");
}

TEST_F(RendererTest, TextureDestroyedBeforeTheRendererGivesItsCopyBack) {
    auto texture = std::make_unique<Texture>("short", 2, 2, Solid(2, 2, {255, 0, 0, 255}));
    renderer.BeginFrame(Color::Black());
    renderer.DrawTexture(*texture, {0, 0, 2, 2}, Box(0, 0, 8, 8), Color::White());
    // The draw made the renderer's copy, so there is something to release when the texture is
    // destroyed on the next line.
    ASSERT_NE(texture->nativeHandle(), nullptr);
    texture.reset();

    // A new texture at the same address must not pick up the released copy.
    auto next = std::make_unique<Texture>("next", 2, 2, Solid(2, 2, {0, 255, 0, 255}));
    renderer.BeginFrame(Color::Black());
    renderer.DrawTexture(*next, {0, 0, 2, 2}, Box(0, 0, 8, 8), Color::White());
    // A fresh upload shows that the new texture was not matched to a copy left over from the old
    // one. An allocator often hands out the address that was just freed.
    EXPECT_EQ(renderer.uploads(), 1);
    ExpectColor(At(4, 4), {0, 255, 0}, "new texture");
    renderer.Close();
    // Closing the renderer also clears the handle in a texture that outlives it, which would
    // otherwise point to a released copy.
    EXPECT_EQ(next->nativeHandle(), nullptr);
}

TEST_F(RendererTest, ACopyNotDrawnForAWhileGoesAndComesBackOnItsNextDraw) {
    Texture kept("kept", 2, 2, Solid(2, 2, {255, 0, 0, 255}));
    Texture idle("idle", 2, 2, Solid(2, 2, {0, 255, 0, 255}));
    auto frame = [&](bool drawIdle) {
        renderer.BeginFrame(Color::Black());
        renderer.DrawTexture(kept, {0, 0, 2, 2}, Box(0, 0, 8, 8), Color::White());
        if (drawIdle) {
            renderer.DrawTexture(idle, {0, 0, 2, 2}, Box(8, 0, 16, 8), Color::White());
        }
    };
    frame(true);
    renderer.Present();
    for (uint64_t i = 0; i + 2 < Renderer::kIdleFramesBeforeRelease; ++i) {
        frame(false);
        renderer.Present();
    }
    EXPECT_NE(idle.nativeHandle(), nullptr) << "gone before its time";
    frame(false);
    renderer.Present();
    EXPECT_EQ(idle.nativeHandle(), nullptr);
    EXPECT_NE(kept.nativeHandle(), nullptr);

    frame(true);
    EXPECT_EQ(renderer.uploads(), 1) << "only the idle texture is copied again";
    ExpectColor(At(12, 4), {0, 255, 0}, "the idle texture back");
    ExpectColor(At(4, 4), {255, 0, 0}, "the kept texture");
}

TEST_F(RendererTest, RendererClosedBeforeTheTextureLetsItUploadAgain) {
    Texture texture("long", 2, 2, Solid(2, 2, {255, 0, 0, 255}));
    renderer.BeginFrame(Color::Black());
    renderer.DrawTexture(texture, {0, 0, 2, 2}, Box(0, 0, 8, 8), Color::White());
    const uint64_t firstId = texture.rendererId();
    EXPECT_NE(firstId, 0u);
    // The renderer goes first this time, so the texture has to forget both its handle and its
    // owner's id, with 0 standing for no owner.
    renderer.Close();
    EXPECT_EQ(texture.nativeHandle(), nullptr);
    EXPECT_EQ(texture.rendererId(), 0u);
    EXPECT_EQ(Renderer::Instance(), nullptr);

    std::string error;
    ASSERT_TRUE(renderer.Open({"again", kWidth, kHeight, true}, error)) << error;
    renderer.BeginFrame(Color::Black());
    renderer.DrawTexture(texture, {0, 0, 2, 2}, Box(0, 0, 8, 8), Color::White());
    // It is the same Renderer object at the same address, so only a new id for each opening can
    // tell a copy from the earlier session apart from a current one.
    EXPECT_NE(texture.rendererId(), firstId);
    ExpectColor(At(4, 4), {255, 0, 0}, "after reopening");
}

TEST_F(RendererTest, TextureMovesBetweenOpenRenderers) {
    Texture texture("shared", 1, 1, Solid(1, 1, {255, 0, 0, 255}));
    renderer.BeginFrame(Color::Black());
    renderer.DrawTexture(texture, {0, 0, 1, 1}, Box(0, 0, 8, 8), Color::White());

    Renderer other;
    std::string error;
    ASSERT_TRUE(other.Open({"other", 16, 16, true}, error)) << error;
    other.BeginFrame(Color::Black());
    other.DrawTexture(texture, {0, 0, 1, 1}, Box(0, 0, 8, 8), Color::White());
    // The texture already has a copy, but it belongs to the first renderer, so the second one has
    // to upload its own.
    EXPECT_EQ(other.uploads(), 1);
    other.Close();
    EXPECT_EQ(texture.nativeHandle(), nullptr);

    renderer.BeginFrame(Color::Black());
    renderer.DrawTexture(texture, {0, 0, 1, 1}, Box(0, 0, 8, 8), Color::White());
    // The pixels have not changed since the first frame, yet an upload is needed because the
    // texture moved to the other renderer and lost its copy when that one closed.
    EXPECT_EQ(renderer.uploads(), 1);
    ExpectColor(At(4, 4), {255, 0, 0}, "back on the first renderer");
}

// Upright quads are drawn straight into the headless target, in their own size or scaled;
// the cases below hold both paths to the same blending, coverage and clipping.
TEST_F(RendererTest, OpaqueTextureUnderATranslucentOrColouredTintStillBlends) {
    Texture texture("opaque", 4, 4, Solid(4, 4, {255, 255, 255, 255}));
    struct Case {
        const char* name;
        std::array<Vector2, 4> corners;
        Color tint;
        Rgba expected;
    };
    // The texture has no transparent texels, which would allow a plain copy, but the tint rules
    // that out. In the last case green gets 0.25 * 255, about 64, and the blue background keeps
    // 0.75 * 255, about 191. The 4 by 4 boxes match the texture's size and the 16 by 16 ones
    // stretch it.
    const Case cases[] = {
        {"half alpha, texel a pixel", Box(0, 0, 4, 4), {1, 1, 1, 0.5f}, {128, 128, 255}},
        {"half alpha, scaled", Box(0, 0, 16, 16), {1, 1, 1, 0.5f}, {128, 128, 255}},
        {"coloured, scaled", Box(0, 0, 16, 16), {1, 0, 0, 1}, {255, 0, 0}},
        {"coloured and translucent", Box(0, 0, 4, 4), {0, 1, 0, 0.25f}, {0, 64, 191}},
    };
    for (const Case& c : cases) {
        renderer.BeginFrame(Color{0, 0, 1, 1});
        renderer.DrawTexture(texture, {0, 0, 4, 4}, c.corners, c.tint);
        ExpectColor(At(2, 2), c.expected, c.name);
        ExpectColor(At(30, 30), {0, 0, 255}, std::string(c.name) + " outside");
    }
}

TEST_F(RendererTest, TransparentEdgedSpriteShowsTheBackgroundAroundIt) {
    // A transparent ring around red texels, the bottom-right one of them half transparent.
    std::vector<uint8_t> pixels = Solid(4, 4, {0, 0, 0, 0});
    // Each entry is x, y and alpha. Only the first has to name std::array, as the type deduced
    // from it applies to the braced entries after it.
    for (auto [x, y, alpha] : {std::array{1, 1, 255}, {2, 1, 255}, {1, 2, 255}, {2, 2, 128}}) {
        const size_t at = (static_cast<size_t>(y) * 4 + x) * 4;
        pixels[at] = 255;
        pixels[at + 3] = static_cast<uint8_t>(alpha);
    }
    Texture sprite("sprite", 4, 4, pixels);
    renderer.BeginFrame(Color{0, 1, 0, 1});
    // At one texel a pixel the top screen row 11 is texture row 0, so screen (9, 10) shows texel
    // (1, 1) and (10, 9) shows texel (2, 2), the half transparent one.
    renderer.DrawTexture(sprite, {0, 0, 4, 4}, Box(8, 8, 12, 12), Color::White());
    // Three pixels a texel: pixels 1, 4 and 7 of the quad sample texels 0, 1 and 2 exactly.
    renderer.DrawTexture(sprite, {0, 0, 4, 4}, Box(20, 8, 32, 20), Color::White());

    ExpectColor(At(8, 11), {0, 255, 0}, "ring");
    ExpectColor(At(9, 10), {255, 0, 0}, "opaque texel");
    ExpectColor(At(10, 9), {128, 127, 0}, "half transparent texel");
    ExpectColor(At(21, 18), {0, 255, 0}, "scaled ring");
    ExpectColor(At(24, 15), {255, 0, 0}, "scaled opaque texel");
    // Screen (27, 12) is 7 pixels from the left and 7 from the top of the quad, which is texel (2,
    // 2). Its alpha of 128 gives about 128 red and leaves about 127 of the green.
    ExpectColor(At(27, 12), {128, 127, 0}, "scaled half transparent texel");
    ExpectColor(At(31, 9), {0, 255, 0}, "scaled far corner");
}

TEST_F(RendererTest, QuadsPartlyOffScreenOrClippedKeepTheirTexelsInPlace) {
    // Texel (x, y) is (80 x, 80 y, 255), so that each pixel shows which texel it took.
    std::vector<uint8_t> pixels;
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            pixels.insert(pixels.end(),
                          {static_cast<uint8_t>(80 * x), static_cast<uint8_t>(80 * y), 255, 255});
        }
    }
    Texture texture("texels", 4, 4, pixels);
    const auto texel = [](int x, int y) { return Rgba{80 * x, 80 * y, 255}; };

    renderer.BeginFrame(Color::Black());
    // Off the bottom-left corner, texel a pixel.
    renderer.DrawTexture(texture, {0, 0, 4, 4}, Box(-2, -2, 2, 2), Color::White());
    // Texel a pixel, clipped to two columns.
    renderer.SetClip({30, 0, 2, kHeight});
    renderer.DrawTexture(texture, {0, 0, 4, 4}, Box(29, 10, 33, 14), Color::White());
    renderer.ClearClip();
    // Three pixels a texel, off the top-right corner.
    renderer.DrawTexture(texture, {0, 0, 4, 4}, Box(58, 39, 70, 51), Color::White());

    // The quad begins two pixels left of the screen, so column 0 shows texel column 2. Its top
    // edge is at y 2, so screen row 0 is the second texture row, giving texel (2, 1).
    ExpectColor(At(0, 0), texel(2, 1), "off screen, first column");
    ExpectColor(At(1, 1), texel(3, 0), "off screen, last column");
    ExpectColor(At(2, 0), {0, 0, 0}, "right of the off-screen quad");
    // Column 30 is the second column of a quad that starts at 29. Row 11 is two rows below its top
    // row 13, so texel (1, 2) appears. Restarting the picture at the clip edge would show texel
    // column 0 instead.
    ExpectColor(At(30, 11), texel(1, 2), "inside the clip");
    ExpectColor(At(29, 11), {0, 0, 0}, "left of the clip");
    ExpectColor(At(32, 11), {0, 0, 0}, "right of the clip");
    // The quad runs from x 58 and down from y 51. Pixel (59, 43) is 1 across and 7 down, and at
    // three pixels a texel that is texel (0, 2). Pixel (62, 46) is 4 across and 4 down, which is
    // texel (1, 1).
    ExpectColor(At(59, 43), texel(0, 2), "scaled, off the corner");
    ExpectColor(At(62, 46), texel(1, 1), "scaled, at the top edge");

    // The same scaled quad with its left columns clipped away samples the same texels.
    renderer.BeginFrame(Color::Black());
    renderer.SetClip({61, 0, 3, kHeight});
    renderer.DrawTexture(texture, {0, 0, 4, 4}, Box(58, 39, 70, 51), Color::White());
    ExpectColor(At(59, 43), {0, 0, 0}, "clipped away");
    ExpectColor(At(62, 46), texel(1, 1), "scaled and clipped");
}

TEST_F(RendererTest, UprightQuadCoversThePixelsWhoseCentresItHolds) {
    Texture white("white", 1, 1, Solid(1, 1, {255, 255, 255, 255}));
    renderer.BeginFrame(Color::Black());
    renderer.DrawTexture(white, {0, 0, 1, 1}, Box(10.4f, 5.6f, 20.6f, 10.4f), Color::White());
    struct Case {
        int x;
        int y;
        bool covered;
    };
    // A pixel belongs to the quad when its centre, half a pixel in, lies inside. In x the range
    // 10.4 to 20.6 holds the centres 10.5 to 20.5, so columns 10 to 20. In y the range 5.6 to 10.4
    // holds 6.5 to 9.5, so rows 6 to 9. Rounding the edges outwards would wrongly add rows 5 and
    // 10.
    const Case cases[] = {{10, 6, true},  {20, 9, true},  {9, 7, false},
                          {21, 7, false}, {15, 5, false}, {15, 10, false}};
    for (const Case& c : cases) {
        const int value = c.covered ? 255 : 0;
        ExpectColor(At(c.x, c.y), {value, value, value},
                    std::to_string(c.x) + ", " + std::to_string(c.y));
    }
}

// Alternates between the two drawing paths with overlapping quads. If a driver draw were still
// waiting when a direct draw wrote its pixels, it would land on top of the later one, and the
// overlaps sampled below would show it.
TEST_F(RendererTest, DirectAndDriverDrawsLandInTheOrderMade) {
    Texture white("white", 1, 1, Solid(1, 1, {255, 255, 255, 255}));
    Texture blue("blue", 1, 1, Solid(1, 1, {0, 0, 255, 255}));
    Texture green("green", 1, 1, Solid(1, 1, {0, 255, 0, 255}));
    renderer.BeginFrame(Color::Black());
    renderer.FillQuad(Box(0, 0, 20, 20), Color{1, 0, 0, 1});
    renderer.DrawTexture(white, {0, 0, 1, 1}, Box(0, 0, 10, 10), Color{1, 1, 1, 0.5f});
    // A half turn goes through the driver's triangles.
    renderer.DrawTexture(blue, {0, 0, 1, 1}, {Vector2{15, 15}, {15, 5}, {5, 5}, {5, 15}},
                         Color::White());
    renderer.DrawTexture(green, {0, 0, 1, 1}, Box(12, 12, 18, 18), Color::White());

    ExpectColor(At(3, 3), {255, 128, 128}, "half white over the fill");
    ExpectColor(At(7, 7), {0, 0, 255}, "turned quad over the direct one");
    ExpectColor(At(14, 14), {0, 255, 0}, "direct quad over the turned one");
    ExpectColor(At(17, 3), {255, 0, 0}, "fill alone");
}

TEST_F(RendererTest, TurnedQuadShowsTheTexturesCurrentPixels) {
    Texture texture("changing", 2, 2, Solid(2, 2, {255, 0, 0, 255}));
    // The texture has one flat colour at a time, so the turn does not change the picture. It only
    // moves the draw from the direct path to the driver's triangles.
    const std::array<Vector2, 4> halfTurn{Vector2{28, 8}, {28, 0}, {20, 0}, {20, 8}};
    renderer.BeginFrame(Color::Black());
    renderer.DrawTexture(texture, {0, 0, 2, 2}, Box(0, 0, 8, 8), Color::White());
    EXPECT_EQ(renderer.uploads(), 1);

    // The driver's copy is made on the first turned quad, from the pixels as they are then.
    texture.SetPixels(Solid(2, 2, {0, 255, 0, 255}));
    renderer.BeginFrame(Color::Black());
    renderer.DrawTexture(texture, {0, 0, 2, 2}, Box(0, 0, 8, 8), Color::White());
    renderer.DrawTexture(texture, {0, 0, 2, 2}, halfTurn, Color::White());
    // The changed texture is drawn through both paths in this frame, yet it counts as one upload.
    EXPECT_EQ(renderer.uploads(), 1);
    ExpectColor(At(4, 4), {0, 255, 0}, "upright");
    ExpectColor(At(24, 4), {0, 255, 0}, "turned");

    texture.SetPixels(Solid(2, 2, {0, 0, 255, 255}));
    renderer.BeginFrame(Color::Black());
    // This frame has no upright draw, so the driver's copy, which already exists by now, has to be
    // refreshed by the turned quad itself.
    renderer.DrawTexture(texture, {0, 0, 2, 2}, halfTurn, Color::White());
    EXPECT_EQ(renderer.uploads(), 1);
    ExpectColor(At(24, 4), {0, 0, 255}, "turned after a change");
}

TEST_F(RendererTest, ScreenshotHoldsTheFrame) {
    TemporaryFolder folder;
    renderer.BeginFrame(Color{0, 0, 1, 1});
    renderer.FillQuad(Box(0, 0, 10, 10), Color{1, 0, 0, 1});
    std::vector<uint8_t> frame;
    // Taken before Present and kept as the reference for the file. Both hold RGBA rows from the
    // top, so the final comparison covers every byte, alpha included.
    ASSERT_TRUE(renderer.ReadPixels(frame));

    std::string error;
    const std::string path = folder.File("shot.png");
    ASSERT_TRUE(renderer.SaveScreenshot(path, error)) << error;
    renderer.Present();

    SDL_Surface* loaded = IMG_Load(path.c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(rgba, nullptr);
    EXPECT_EQ(rgba->w, kWidth);
    EXPECT_EQ(rgba->h, kHeight);
    std::vector<uint8_t> read;
    for (int y = 0; y < rgba->h; ++y) {
        const auto* row = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch;
        read.insert(read.end(), row, row + rgba->w * 4);
    }
    SDL_FreeSurface(rgba);
    EXPECT_EQ(read, frame);
}

TEST_F(RendererTest, DrawingAndReadingWithoutOpenDoNothing) {
    // Never opened, so each call below has to return quietly: the draws leave the counter and the
    // texture alone, and the reads report failure.
    Renderer closed;
    Texture texture("texel", 1, 1);
    closed.BeginFrame(Color::Black());
    closed.DrawTexture(texture, {0, 0, 1, 1}, Box(0, 0, 8, 8), Color::White());
    closed.FillQuad(Box(0, 0, 8, 8), Color::White());
    EXPECT_EQ(closed.drawCalls(), 0);
    EXPECT_EQ(texture.nativeHandle(), nullptr);
    std::vector<uint8_t> rgba;
    EXPECT_FALSE(closed.ReadPixels(rgba));
    TemporaryFolder folder;
    std::string error;
    EXPECT_FALSE(closed.SaveScreenshot(folder.File("never.png"), error));
    EXPECT_FALSE(error.empty());
    // A refused screenshot must not leave even an empty file behind.
    EXPECT_FALSE(std::filesystem::exists(folder.File("never.png")));
}

}  // namespace
}  // namespace engine
