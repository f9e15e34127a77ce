/*
 * Draws image elements through a headless canvas and compares single pixels of the frame read back
 * with the expected colours. Each test places elements by screen rectangle, sets up the image,
 * calls Render and then samples points chosen to lie just inside or outside the shape. Samples
 * show the last rendered frame, so a change to an image needs another Render before it can be
 * seen. Screen y counts upwards from the bottom, while texture rows start at the top. The aspect
 * fitting is also checked on its own, without a renderer.
 */
#include "engine/ui/Image.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/ui/CanvasGroup.h"
#include "tests/engine/ui/HeadlessCanvas.h"

namespace engine {
namespace {

using render_test::Rgba;

// The tolerance of 3 absorbs rounding in blending and sampling. Alpha is not compared.
void ExpectColor(const Rgba& actual, const Rgba& expected) {
    EXPECT_NEAR(actual.r, expected.r, 3);
    EXPECT_NEAR(actual.g, expected.g, 3);
    EXPECT_NEAR(actual.b, expected.b, 3);
}

constexpr Rgba kWhite{255, 255, 255, 255};
constexpr Rgba kRed{255, 0, 0, 255};
constexpr Rgba kBlue{0, 0, 255, 255};
constexpr Rgba kGreen{0, 255, 0, 255};

class ImageTest : public ::testing::Test {
protected:
    // A renderer that did not open stops the test here, before its body samples a frame that was
    // never drawn.
    void SetUp() override { ASSERT_TRUE(scene.opened) << scene.error; }

    Image* Plain(const std::string& name, Rect at, Color color, GameObject* parent = nullptr) {
        auto* image = scene.Element(name, at, parent)->AddComponent<Image>();
        // Without this an image that has no sprite draws nothing, and its colour would never reach
        // the frame.
        image->SetDrawWithoutSprite(true);
        image->SetColor(color);
        return image;
    }

    std::shared_ptr<Sprite> GreenSprite(int width, int height) {
        return Sprite::Create(std::make_shared<Texture>("green", width, height,
                                                        render_test::Solid(width, height, kGreen)));
    }

    HeadlessCanvas scene;
};

TEST_F(ImageTest, PlainImageCoversExactlyItsRectangle) {
    Plain("Red", {40, 20, 60, 30}, Color{1, 0, 0, 1});
    scene.Render();
    ASSERT_TRUE(scene.readOk);
    // The rectangle spans x from 40 to 100 and y from 20 to 50 with the far edges excluded, so the
    // last covered pixel is (99, 49) and the samples at 100 and 50 are already white.
    ExpectColor(scene.At(40, 20), kRed);
    ExpectColor(scene.At(99, 49), kRed);
    ExpectColor(scene.At(70, 35), kRed);
    ExpectColor(scene.At(39, 35), kWhite);
    ExpectColor(scene.At(100, 35), kWhite);
    ExpectColor(scene.At(70, 19), kWhite);
    ExpectColor(scene.At(70, 50), kWhite);
}

TEST_F(ImageTest, RotationTurnsTheDrawnQuad) {
    Image* bar = Plain("Bar", {60, 40, 80, 20}, Color{1, 0, 0, 1});
    // Element puts the pivot at the lower left corner, so the bar turns counter-clockwise about
    // (60, 40) and then covers x from 40 to 60 and y from 40 upwards. The point (100, 45) was
    // inside the bar before the turn.
    bar->transform().SetLocalRotation(90);
    scene.Render();
    ExpectColor(scene.At(50, 70), kRed);
    ExpectColor(scene.At(100, 45), kWhite);
}

TEST_F(ImageTest, GroupAlphaHalvesTheImage) {
    GameObject* group = scene.Element("Group", {0, 0, 200, 100});
    group->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    Plain("Red", {40, 20, 60, 30}, Color{1, 0, 0, 1}, group);
    scene.Render();
    // Half of red over white leaves 0.5 * 255 = 127.5 in green and blue, while red stays full.
    ExpectColor(scene.At(70, 35), {255, 128, 128, 255});
}

TEST_F(ImageTest, LaterSiblingIsDrawnOnTop) {
    Plain("Red", {20, 20, 60, 40}, Color{1, 0, 0, 1});
    Plain("Blue", {50, 30, 60, 40}, Color{0, 0, 1, 1});
    scene.Render();
    ExpectColor(scene.At(30, 25), kRed);
    // The point (60, 40) lies in both rectangles, so it shows the order; (30, 25) is covered by
    // red alone and (105, 65) by blue alone.
    ExpectColor(scene.At(60, 40), kBlue);
    ExpectColor(scene.At(105, 65), kBlue);
}

TEST_F(ImageTest, WithoutSpriteDrawsNothingUnlessAskedTo) {
    auto* image = scene.Element("Empty", {0, 0, 200, 100})->AddComponent<Image>();
    image->SetColor(Color{1, 0, 0, 1});
    scene.Render();
    EXPECT_EQ(scene.renderer.drawCalls(), 0);
    ExpectColor(scene.At(100, 50), kWhite);
}

TEST_F(ImageTest, SpriteIsStretchedOrFittedWithItsAspect) {
    auto* image = scene.Element("Icon", {50, 0, 100, 100})->AddComponent<Image>();
    image->SetSprite(GreenSprite(40, 20));
    scene.Render();
    // Stretched, the 40 by 20 sprite fills the whole square, up to its top edge.
    ExpectColor(scene.At(100, 95), kGreen);

    // Keeping the 2:1 aspect gives 100 by 50 units centred in the square, so y from 25 to 75 is
    // green with white bands above and below, while the full width is still covered.
    image->SetPreserveAspect(true);
    scene.Render();
    ExpectColor(scene.At(100, 50), kGreen);
    ExpectColor(scene.At(100, 95), kWhite);
    ExpectColor(scene.At(100, 5), kWhite);
    ExpectColor(scene.At(52, 50), kGreen);
}

// A 12-pixel sprite whose 4-pixel corners are red, but yellow at the top left, its edges green
// and its middle blue: slicing keeps the corners at their drawn size and in their places.
TEST_F(ImageTest, ASlicedSpriteKeepsItsCornersAndStretchesTheRest) {
    constexpr int kSide = 12;
    constexpr int kBorder = 4;
    std::vector<uint8_t> pixels;
    for (int row = 0; row < kSide; ++row) {
        for (int column = 0; column < kSide; ++column) {
            const bool edgeRow = row < kBorder || row >= kSide - kBorder;
            const bool edgeColumn = column < kBorder || column >= kSide - kBorder;
            // Being in both an edge row and an edge column makes a corner, being in one of them
            // makes an edge, and being in neither makes the middle.
            Rgba color = edgeRow && edgeColumn ? kRed : edgeRow || edgeColumn ? kGreen : kBlue;
            // One corner differs so that a flipped picture is noticed: row 0 is the top of the
            // sprite, and yellow is therefore expected at the high y of 86 below.
            if (row < kBorder && column < kBorder) {
                color = {255, 255, 0, 255};
            }
            for (int channel : {color.r, color.g, color.b, color.a}) {
                pixels.push_back(static_cast<uint8_t>(channel));
            }
        }
    }
    auto* image = scene.Element("Plate", {20, 10, 160, 80})->AddComponent<Image>();
    image->SetSprite(
        Sprite::Create(std::make_shared<Texture>("plate", kSide, kSide, std::move(pixels))));
    // The 4 source pixels of border are drawn 10 units wide. The plate spans x from 20 to 180, so
    // its left column ends at 30 and x = 40 is already blue; plain stretching would carry that
    // column to about 73 and leave the point green.
    image->SetSlicedBorder(kBorder, 10);
    scene.Render();
    ExpectColor(scene.At(24, 14), kRed);
    ExpectColor(scene.At(24, 86), {255, 255, 0, 255});
    ExpectColor(scene.At(175, 85), kRed);
    ExpectColor(scene.At(100, 14), kGreen);
    ExpectColor(scene.At(24, 50), kGreen);
    ExpectColor(scene.At(100, 50), kBlue);
    // The corners keep their 10 units instead of a third of the width.
    ExpectColor(scene.At(40, 50), kBlue);
}

TEST_F(ImageTest, SetNativeSizeTakesTheSpritePixels) {
    auto* image = scene.Element("Icon", {0, 0, 10, 10})->AddComponent<Image>();
    image->SetSprite(GreenSprite(40, 20));
    image->SetNativeSize();
    // Both anchors are at the same point, so the size delta is the element's size itself, here
    // changed from 10 by 10.
    EXPECT_EQ(static_cast<RectTransform&>(image->transform()).sizeDelta(), (Vector2{40, 20}));
}

TEST(ImageFitAspectTest, FitsTheSpriteCentredInsideTheRectangle) {
    struct Case {
        Rect rect;
        float spriteWidth;
        float spriteHeight;
        Rect expected;
    };
    // The smaller of the two scales wins. For 40 by 20 in a square of 100 that is 2.5, giving 100
    // by 50 with (100 - 50) / 2 = 25 below it. The third case shows that the centring counts from
    // the rectangle's own origin: -50 + (100 - 40) / 2 = -20. A sprite of zero width has no
    // aspect, and the rectangle comes back unchanged.
    const Case cases[] = {
        {{0, 0, 100, 100}, 40, 20, {0, 25, 100, 50}},
        {{0, 0, 100, 100}, 20, 40, {25, 0, 50, 100}},
        {{-50, -20, 100, 40}, 1, 1, {-20, -20, 40, 40}},
        {{10, 10, 60, 30}, 2, 1, {10, 10, 60, 30}},
        {{0, 0, 100, 100}, 0, 20, {0, 0, 100, 100}},
    };
    for (const Case& c : cases) {
        Rect fitted = Image::FitAspect(c.rect, c.spriteWidth, c.spriteHeight);
        EXPECT_NEAR(fitted.x, c.expected.x, 1e-4f);
        EXPECT_NEAR(fitted.y, c.expected.y, 1e-4f);
        EXPECT_NEAR(fitted.width, c.expected.width, 1e-4f);
        EXPECT_NEAR(fitted.height, c.expected.height, 1e-4f);
    }
}

}  // namespace
}  // namespace engine
