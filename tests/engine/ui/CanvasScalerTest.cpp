/*
 * Checks the factor a CanvasScaler gives its canvas and how that factor shapes the canvas
 * rectangle and its children. The fixture builds one canvas object and sets it to scale from a
 * 2048 x 1536 reference. Tests then change the screen size or the scaler settings. The new factor
 * is applied either by calling Refresh directly or by stepping the application, and only then are
 * the canvas and its rectangles read.
 */
#include "engine/ui/CanvasScaler.h"

#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

void ExpectRect(const Rect& actual, const Rect& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-2f);
    EXPECT_NEAR(actual.y, expected.y, 1e-2f);
    EXPECT_NEAR(actual.width, expected.width, 1e-2f);
    EXPECT_NEAR(actual.height, expected.height, 1e-2f);
}

class CanvasScalerTest : public ::testing::Test {
protected:
    CanvasScalerTest() {
        scaler->SetUiScaleMode(CanvasScaler::ScaleMode::SCALE_WITH_SCREEN_SIZE);
        scaler->SetReferenceResolution({2048, 1536});
    }

    // The reference cast throws std::bad_cast if the canvas object ever has a plain transform.
    RectTransform& canvasRect() { return dynamic_cast<RectTransform&>(canvasObject->transform()); }

    // Members initialise in this order: the application must exist before the object is created,
    // and the object before components are added to it.
    Application app;
    GameObject* canvasObject = GameObject::Create<RectTransform>("Canvas");
    Canvas* canvas = canvasObject->AddComponent<Canvas>();
    CanvasScaler* scaler = canvasObject->AddComponent<CanvasScaler>();
};

struct ScreenCase {
    int width;
    int height;
    float byWidth;
    float byHeight;
    float blended;
};

// Match 0 takes the width ratio and match 1 the height ratio. Match 0.5 is their geometric mean,
// not the average: for 1920 x 1080, sqrt(0.9375 * 0.703125) = 0.811899.
TEST_F(CanvasScalerTest, FactorsForTheFourScreenClasses) {
    const ScreenCase cases[] = {
        {2048, 1536, 1, 1, 1},
        {1920, 1080, 0.9375f, 0.703125f, 0.811899f},
        {2160, 1080, 1.0546875f, 0.703125f, 0.861149f},
        {2520, 1080, 1.23046875f, 0.703125f, 0.930147f},
    };
    for (const ScreenCase& c : cases) {
        SCOPED_TRACE(c.width);
        canvas->SetScreenSize(c.width, c.height);
        const std::pair<float, float> matches[] = {
            {0, c.byWidth}, {1, c.byHeight}, {0.5f, c.blended}};
        for (auto [match, expected] : matches) {
            scaler->SetMatchWidthOrHeight(match);
            scaler->Refresh();
            EXPECT_NEAR(canvas->scaleFactor(), expected, 1e-5f) << "match " << match;
        }
    }
}

// The rectangle is in canvas units, screen pixels divided by the factor: 1920 / 0.703125 =
// 2730.667 and 1080 / 0.703125 = 1536. The world rectangle is back in pixels.
TEST_F(CanvasScalerTest, CanvasCoversTheScreenInPixels) {
    canvas->SetScreenSize(1920, 1080);
    scaler->SetMatchWidthOrHeight(1);
    scaler->Refresh();
    ExpectRect(canvas->pixelRect(), {0, 0, 1920, 1080});
    EXPECT_NEAR(canvasRect().rect().width, 2730.667f, 1e-2f);
    EXPECT_NEAR(canvasRect().rect().height, 1536, 1e-2f);
    ExpectRect(canvasRect().WorldRect(), {0, 0, 1920, 1080});
}

TEST_F(CanvasScalerTest, TopRightChildFollowsTheScreenCorner) {
    auto& corner = dynamic_cast<RectTransform&>(
        GameObject::Create<RectTransform>("corner", canvasObject)->transform());
    corner.SetAnchorMin({1, 1});
    corner.SetAnchorMax({1, 1});
    corner.SetPivot({1, 1});
    corner.SetSizeDelta({100, 50});
    corner.SetAnchoredPosition({0, 0});
    ExpectRect(corner.WorldRect(), {1948, 1486, 100, 50});

    canvas->SetScreenSize(2520, 1080);
    scaler->SetMatchWidthOrHeight(1);
    // No Refresh here: a frame of the application must apply the scaler by itself.
    app.Step();

    EXPECT_NEAR(canvas->scaleFactor(), 0.703125f, 1e-5f);
    ExpectRect(corner.WorldRect(), {2520 - 70.3125f, 1080 - 35.15625f, 70.3125f, 35.15625f});
}

TEST_F(CanvasScalerTest, ConstantPixelSizeUsesTheFixedFactor) {
    scaler->SetUiScaleMode(CanvasScaler::ScaleMode::CONSTANT_PIXEL_SIZE);
    scaler->SetScaleFactor(2);
    app.Step();
    EXPECT_EQ(canvas->scaleFactor(), 2);
    // 2048 x 1536 pixels at factor 2 leave 1024 x 768 units, measured from a pivot in the centre.
    ExpectRect(canvasRect().rect(), {-512, -384, 1024, 768});
    ExpectRect(canvasRect().WorldRect(), {0, 0, 2048, 1536});
}

TEST_F(CanvasScalerTest, DegenerateSizesLeaveTheCanvasUsable) {
    // A reference width of zero would divide by zero, so the factor falls back to 1.
    EXPECT_EQ(CanvasScaler::ScaleWithScreenSize({1920, 1080}, {0, 1536}, 0.5f), 1);
    // A zero width makes the canvas use the device screen, and a zero factor reads back as 1.
    canvas->SetScreenSize(0, 1080);
    canvas->SetScaleFactor(0);
    ExpectRect(canvas->pixelRect(), {0, 0, static_cast<float>(DeviceInfo::screenWidth()),
                                     static_cast<float>(DeviceInfo::screenHeight())});
    EXPECT_EQ(canvas->scaleFactor(), 1);
}

}  // namespace
}  // namespace engine
