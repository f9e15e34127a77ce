// Frames are composited only where they differ from the picture shown; these tests hold the
// result to what compositing every frame whole gives.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "engine/render/DamageRegion.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "tests/engine/render/RenderTestSupport.h"

namespace engine {
namespace {

constexpr int kWidth = 240;
constexpr int kHeight = 160;

std::array<Vector2, 4> Turned(Vector2 centre, float halfWidth, float halfHeight, float degrees) {
    const float angle = degrees * 3.14159265f / 180;
    const Vector2 across{std::cos(angle) * halfWidth, std::sin(angle) * halfWidth};
    const Vector2 up{-std::sin(angle) * halfHeight, std::cos(angle) * halfHeight};
    return {centre - across - up, centre - across + up, centre + across + up, centre + across - up};
}

// A picture with every alpha from clear to full, so that blending and filtering both show.
std::vector<uint8_t> Pattern(int width, int height, int seed) {
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
    for (int i = 0; i < width * height; ++i) {
        rgba[i * 4] = static_cast<uint8_t>(i * 37 + seed * 11);
        rgba[i * 4 + 1] = static_cast<uint8_t>(i * 91 + seed * 53);
        rgba[i * 4 + 2] = static_cast<uint8_t>(i * 13 + seed);
        rgba[i * 4 + 3] = static_cast<uint8_t>((i * 7 + seed * 29) % 4 * 85);
    }
    return rgba;
}

// The pictures of a scene. Each renderer draws its own copies: a texture drawn by another
// renderer moves there, and would come back as a picture never seen.
struct Pictures {
    Pictures()
        : textures{Texture("first", 8, 6, Pattern(8, 6, 1)),
                   Texture("second", 5, 9, Pattern(5, 9, 2)),
                   Texture("opaque", 4, 4, render_test::Solid(4, 4, {200, 40, 90, 255}))} {}

    std::array<Texture, 3> textures;
};

constexpr int kFirst = 0;
constexpr int kSecond = 1;
constexpr int kOpaque = 2;
constexpr int kSolid = -1;

// One draw of a scene that changes a little from frame to frame.
struct Sprite {
    int picture = kSolid;
    Vector2 centre;
    float halfWidth = 0;
    float halfHeight = 0;
    float degrees = 0;
    Color tint = Color::White();
    bool clipped = false;
    bool shown = true;
};

class DamageTest : public ::testing::Test {
protected:
    DamageTest() {
        render_test::UseDummyDrivers();
        std::string error;
        EXPECT_TRUE(incremental.Open({"incremental", kWidth, kHeight, true}, error)) << error;
    }

    void DrawScene(Renderer& renderer, Pictures& pictures, const std::vector<Sprite>& sprites) {
        renderer.BeginFrame(Color{0.2f, 0.3f, 0.4f, 1});
        for (const Sprite& sprite : sprites) {
            if (!sprite.shown) {
                continue;
            }
            if (sprite.clipped) {
                renderer.SetClip({10, 8, 50, 40});
            }
            const auto corners =
                Turned(sprite.centre, sprite.halfWidth, sprite.halfHeight, sprite.degrees);
            if (sprite.picture == kSolid) {
                renderer.FillQuad(corners, sprite.tint);
            } else {
                Texture& texture = pictures.textures[sprite.picture];
                renderer.DrawTexture(texture, {0, 0, texture.width(), texture.height()}, corners,
                                     sprite.tint);
            }
            renderer.ClearClip();
        }
    }

    // The frame as the renderer that has been following the scene shows it, against the same
    // frame composited whole by a renderer that never saw the frames before.
    void ExpectSameAsWhole(const std::vector<Sprite>& sprites, int frame) {
        DrawScene(incremental, followedPictures, sprites);
        incremental.Present();
        std::vector<uint8_t> followed;
        ASSERT_TRUE(incremental.ReadPixels(followed));

        Renderer whole;
        std::string error;
        ASSERT_TRUE(whole.Open({"whole", kWidth, kHeight, true}, error)) << error;
        DrawScene(whole, wholePictures, sprites);
        std::vector<uint8_t> fresh;
        ASSERT_TRUE(whole.ReadPixels(fresh));
        whole.Close();
        ASSERT_EQ(followed.size(), fresh.size());
        int worst = 0;
        for (size_t i = 0; i < fresh.size(); ++i) {
            worst = std::max(worst, std::abs(followed[i] - fresh[i]));
        }
        // Samples of a turned quad may land a rounding apart when the clip starts its rows
        // elsewhere.
        EXPECT_LE(worst, 2) << "frame " << frame;
    }

    Renderer incremental;
    Pictures followedPictures;
    Pictures wholePictures;
};

TEST_F(DamageTest, FramesCompositedInPartsMatchFramesCompositedWhole) {
    std::vector<Sprite> sprites{
        {kOpaque, {60, 40}, 60, 40, 0},  // a background with the clear colour beside it
        {kFirst, {20, 20}, 12, 9, 0},
        {kSecond, {100, 30}, 10, 18, 30},
        {kSolid, {40, 70}, 15, 6, 0, Color{0, 1, 0, 0.5f}},
        {kFirst, {45, 25}, 8, 8, 0, Color{1, 0.5f, 0.5f, 0.75f}, true},
        {kSolid, {30, 30}, 9, 9, 45, Color{1, 1, 0, 1}, true},
        {kSecond, {180, 120}, 6, 6, 180},
        {kFirst, {200, 40}, 16, 12, 0},
        {kOpaque, {150, 90}, 10, 10, 0, Color{1, 1, 1, 0.6f}},
    };
    std::mt19937 random(7);
    for (int frame = 0; frame < 120; ++frame) {
        ExpectSameAsWhole(sprites, frame);
        // One thing changes a frame, as in the game: a draw moves, turns, comes or goes, swaps
        // places with the next, or its picture's pixels change under it.
        Sprite& sprite = sprites[1 + random() % (sprites.size() - 1)];
        switch (random() % 5) {
            case 0:
                sprite.centre.x += static_cast<float>(random() % 9) - 4 + 0.25f;
                sprite.centre.y += static_cast<float>(random() % 9) - 4;
                break;
            case 1:
                sprite.degrees += 7.5f;
                break;
            case 2:
                sprite.shown = !sprite.shown;
                break;
            case 3:
                std::swap(sprites[3], sprites[4]);
                break;
            default:
                for (Pictures* pictures : {&followedPictures, &wholePictures}) {
                    pictures->textures[kFirst].SetPixel(2, 1, Color{frame / 120.0f, 0, 1, 1});
                }
                break;
        }
    }
}

TEST_F(DamageTest, AFrameLikeTheOneBeforeCompositesAndSendsNothing) {
    Renderer windowed;
    std::string error;
    ASSERT_TRUE(windowed.Open({"windowed", 40, 30, false}, error)) << error;
    Texture texture("texture", 4, 4, Pattern(4, 4, 3));
    const auto frame = [&](float x) {
        windowed.BeginFrame(Color::Black());
        windowed.DrawTexture(texture, {0, 0, 4, 4}, Turned({x, 15}, 6, 6, 20), Color::White());
        windowed.Present();
    };
    frame(10);
    EXPECT_EQ(windowed.compositedPixels(), 40 * 30);
    EXPECT_EQ(windowed.presentedFrames(), 1u);

    frame(10);
    EXPECT_EQ(windowed.compositedPixels(), 0);
    EXPECT_EQ(windowed.presentedFrames(), 1u);

    // Moved: the parts it left and the parts it reached, not the screen.
    frame(12);
    EXPECT_GT(windowed.compositedPixels(), 0);
    EXPECT_LT(windowed.compositedPixels(), 40 * 30 / 2);
    EXPECT_EQ(windowed.presentedFrames(), 2u);

    // A window that lost its picture is sent all of it, though nothing changed.
    windowed.Invalidate();
    frame(12);
    EXPECT_EQ(windowed.compositedPixels(), 0);
    EXPECT_EQ(windowed.presentedFrames(), 3u);
    windowed.Close();
}

TEST_F(DamageTest, ChangedPixelsOfAStillPictureCompositeTheirOwnPartOnly) {
    Texture page("page", 64, 64, render_test::Solid(64, 64, {255, 255, 255, 255}));
    const auto frame = [&] {
        incremental.BeginFrame(Color::Black());
        // Drawn twice its size, upright, as a page on the coloring screen is.
        incremental.DrawTexture(page, {0, 0, 64, 64}, {Vector2{0, 0}, {0, 64}, {96, 64}, {96, 0}},
                                Color::White());
        incremental.Present();
    };
    frame();
    page.SetPixel(10, 10, Color{1, 0, 0, 1});
    frame();
    // One texel, with its filter's reach: a few pixels each way.
    EXPECT_GT(incremental.compositedPixels(), 0);
    EXPECT_LE(incremental.compositedPixels(), 8 * 8);
    std::vector<uint8_t> pixels;
    ASSERT_TRUE(incremental.ReadPixels(pixels));
    // Texel (10, 10) from the top-left lands near screen (15, 64 - 10.5).
    EXPECT_GT(render_test::PixelAt(pixels, kWidth, kHeight, 15, 53).r, 200);
    EXPECT_LT(render_test::PixelAt(pixels, kWidth, kHeight, 15, 53).g, 128);
    EXPECT_EQ(render_test::PixelAt(pixels, kWidth, kHeight, 150, 50).r, 0);
}

TEST(DamageRegionTest, BoxesNeverOverlapAndStayFew) {
    DamageRegion region;
    std::mt19937 random(3);
    int64_t added = 0;
    for (int i = 0; i < 200; ++i) {
        const int left = static_cast<int>(random() % 1000);
        const int top = static_cast<int>(random() % 1000);
        const TexelBox box{left, top, left + 1 + static_cast<int>(random() % 40),
                           top + 1 + static_cast<int>(random() % 40)};
        added += box.area();
        region.Add(box);
        ASSERT_LE(region.boxes().size(), DamageRegion::kMaxBoxes);
        for (size_t a = 0; a < region.boxes().size(); ++a) {
            for (size_t b = a + 1; b < region.boxes().size(); ++b) {
                ASSERT_TRUE(TexelBox::Intersection(region.boxes()[a], region.boxes()[b]).empty());
            }
        }
    }
    region.Add({});
    EXPECT_GE(region.area(), 1);
    region.Clear();
    EXPECT_TRUE(region.empty());
}

}  // namespace
}  // namespace engine
