// The root canvas's layout on one screen of each aspect class, and the rule that makes the
// main canvas follow the width on the squarest class.

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "game/screen/Canvas4x3Handler.h"
#include "game/screen/ResolutionsController.h"

namespace engine {
namespace {

using game::Canvas4x3Handler;
using game::RESOLUTION;
using game::ResolutionsController;

void ExpectRect(const Rect& actual, const Rect& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-2f);
    EXPECT_NEAR(actual.y, expected.y, 1e-2f);
    EXPECT_NEAR(actual.width, expected.width, 1e-2f);
    EXPECT_NEAR(actual.height, expected.height, 1e-2f);
}

// Throws std::bad_cast for an object made without a RectTransform, which is why the helpers here
// create theirs with GameObject::Create<RectTransform>.
RectTransform& RectOf(GameObject* object) {
    return dynamic_cast<RectTransform&>(object->transform());
}

// Along an axis where both anchors are equal, sizeDelta is the size itself. Where they differ, it
// is added to the stretch between them, so a negative value leaves a margin. The returned
// reference lives no longer than the element, which goes with its canvas.
RectTransform& AddElement(GameObject* parent, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot,
                          Vector2 sizeDelta, Vector2 anchoredPosition) {
    RectTransform& rect = RectOf(GameObject::Create<RectTransform>("element", parent));
    rect.SetAnchorMin(anchorMin);
    rect.SetAnchorMax(anchorMax);
    rect.SetPivot(pivot);
    rect.SetSizeDelta(sizeDelta);
    rect.SetAnchoredPosition(anchoredPosition);
    return rect;
}

// The interface's main canvas: scaled with the screen against the 2048 x 1536 reference.
GameObject* CreateMainCanvas(float match) {
    GameObject* object = GameObject::Create<RectTransform>("Canvas");
    // Inactive during the setup, so the canvas and its scaler come to life with mode, reference
    // and match already in place.
    object->SetActive(false);
    object->AddComponent<Canvas>();
    auto* scaler = object->AddComponent<CanvasScaler>();
    scaler->SetUiScaleMode(CanvasScaler::ScaleMode::SCALE_WITH_SCREEN_SIZE);
    scaler->SetReferenceResolution({2048, 1536});
    scaler->SetMatchWidthOrHeight(match);
    object->SetActive(true);
    return object;
}

// The screen size and the resolution class are static state that outlives a test, so the
// destructor puts the default screen back and has the class worked out again from it.
class ScreenClassLayoutTest : public ::testing::Test {
protected:
    ~ScreenClassLayoutTest() override {
        DeviceInfo::SetScreen(DeviceInfo::kDefaultScreenWidth, DeviceInfo::kDefaultScreenHeight);
        ResolutionsController::Recalculate();
    }

    // The class is derived from the screen, so Recalculate has to come second or it would keep the
    // class of the previous size.
    static void UseScreen(int width, int height) {
        DeviceInfo::SetScreen(width, height);
        ResolutionsController::Recalculate();
    }

    Application app;
};

// The factor is width / 2048 for match 0 and height / 1536 for match 1. For 1920 x 1080 that gives
// 0.9375 and 0.703125.
struct ScreenCase {
    int width;
    int height;
    RESOLUTION resolution;
    float match;
    float factor;
};

// 2340 x 1080 is 19.5:9 and still belongs to _21x9, so a class covers more than its exact ratio.
const ScreenCase kScreens[] = {
    {2048, 1536, RESOLUTION::_4x3, 0, 1},
    {2048, 1536, RESOLUTION::_4x3, 1, 1},
    {1920, 1080, RESOLUTION::_16x9, 0, 0.9375f},
    {1920, 1080, RESOLUTION::_16x9, 1, 0.703125f},
    {2160, 1080, RESOLUTION::_18x9, 0, 1.0546875f},
    {2160, 1080, RESOLUTION::_18x9, 1, 0.703125f},
    {2340, 1080, RESOLUTION::_21x9, 0, 1.142578125f},
    {2340, 1080, RESOLUTION::_21x9, 1, 0.703125f},
};

TEST_F(ScreenClassLayoutTest, ElementsKeepToTheirCornersAndEdgesOnEveryClass) {
    for (const ScreenCase& c : kScreens) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " match " << c.match);
        UseScreen(c.width, c.height);
        EXPECT_EQ(ResolutionsController::CurrentResolution(), c.resolution);
        GameObject* canvasObject = CreateMainCanvas(c.match);
        // One frame lets the scaler work out its factor before elements are placed and measured.
        app.Step(0.02);
        // Every expected rectangle below is built from this factor, so the test stops here if it
        // is wrong.
        ASSERT_NEAR(canvasObject->GetComponent<Canvas>()->scaleFactor(), c.factor, 1e-5f);

        const float f = c.factor;
        const float w = static_cast<float>(c.width);
        const float h = static_cast<float>(c.height);
        RectTransform& bottomLeft =
            AddElement(canvasObject, {0, 0}, {0, 0}, {0, 0}, {200, 100}, {10, 20});
        RectTransform& topRight =
            AddElement(canvasObject, {1, 1}, {1, 1}, {1, 1}, {200, 100}, {-10, -20});
        RectTransform& topLeft = AddElement(canvasObject, {0, 1}, {0, 1}, {0, 1}, {300, 80}, {});
        RectTransform& bottomRight =
            AddElement(canvasObject, {1, 0}, {1, 0}, {1, 0}, {300, 80}, {});
        // Stretched over the whole canvas and smaller by 40 and 60. The centred pivot splits that
        // evenly into margins of 20 at the sides and 30 at the top and bottom.
        RectTransform& panel =
            AddElement(canvasObject, {0, 0}, {1, 1}, {0.5f, 0.5f}, {-40, -60}, {});
        RectTransform& topBar = AddElement(canvasObject, {0, 1}, {1, 1}, {0.5f, 1}, {0, 150}, {});
        // Anchored to the centre, with the pivot a quarter of the way in and three quarters of the
        // way up. The left edge is 0.25 * 400 = 100 left of the centre and the bottom edge 0.75 *
        // 200 = 150 below it.
        RectTransform& pivoted =
            AddElement(canvasObject, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.25f, 0.75f}, {400, 200}, {});
        RectTransform& inPanel =
            AddElement(panel.gameObject(), {1, 1}, {1, 1}, {1, 1}, {100, 100}, {});

        ExpectRect(bottomLeft.WorldRect(), {10 * f, 20 * f, 200 * f, 100 * f});
        // World y grows upward and a rectangle starts at its bottom-left corner, so the offset and
        // the size add up: 10 + 200 from the right edge and 20 + 100 from the top.
        ExpectRect(topRight.WorldRect(), {w - 210 * f, h - 120 * f, 200 * f, 100 * f});
        ExpectRect(topLeft.WorldRect(), {0, h - 80 * f, 300 * f, 80 * f});
        ExpectRect(bottomRight.WorldRect(), {w - 300 * f, 0, 300 * f, 80 * f});
        ExpectRect(panel.WorldRect(), {20 * f, 30 * f, w - 40 * f, h - 60 * f});
        ExpectRect(topBar.WorldRect(), {0, h - 150 * f, w, 150 * f});
        ExpectRect(pivoted.WorldRect(), {w / 2 - 100 * f, h / 2 - 150 * f, 400 * f, 200 * f});
        // Measured from the panel's corner, not the screen's: the margins of 20 and 30 plus its
        // own size of 100 give 120 and 130.
        ExpectRect(inPanel.WorldRect(), {w - 120 * f, h - 130 * f, 100 * f, 100 * f});
        // Destroyed at once, so the next case starts without this canvas.
        canvasObject->DestroyNow();
    }
}

TEST_F(ScreenClassLayoutTest, ElementsFollowTheScreenWhenItChangesClass) {
    UseScreen(2048, 1536);
    GameObject* canvasObject = CreateMainCanvas(1);
    RectTransform& topRight =
        AddElement(canvasObject, {1, 1}, {1, 1}, {1, 1}, {200, 100}, {-10, -20});
    RectTransform& panel = AddElement(canvasObject, {0, 0}, {1, 1}, {0.5f, 0.5f}, {-40, -60}, {});
    app.Step(0.02);
    // The screen equals the reference, so the factor is 1 and canvas units are pixels.
    ExpectRect(topRight.WorldRect(), {2048 - 210, 1536 - 120, 200, 100});

    // The canvas takes the new screen at the end of a frame and the scaler the new factor in
    // the next one.
    UseScreen(2340, 1080);
    app.Step(0.02);
    app.Step(0.02);
    // 1080 / 1536, because match 1 follows the height; the wider screen alters where the right
    // edge is, not the scale.
    const float f = 0.703125f;
    ExpectRect(topRight.WorldRect(), {2340 - 210 * f, 1080 - 120 * f, 200 * f, 100 * f});
    ExpectRect(panel.WorldRect(), {20 * f, 30 * f, 2340 - 40 * f, 1080 - 60 * f});
}

// Adds two loadable scenes and one handler to the screen helpers of the base fixture.
class Canvas4x3HandlerTest : public ScreenClassLayoutTest {
protected:
    static constexpr int kLobby = 1;
    static constexpr int kColoring = Canvas4x3Handler::kColoringSceneIndex;

    Canvas4x3HandlerTest() {
        for (int index : {kLobby, kColoring}) {
            // Each scene builds its canvas with match 1, so a 0 read back later can come only from
            // the handler's rule.
            app.scenes().Register(index, "scene" + std::to_string(index),
                                  [](Scene&) { CreateMainCanvas(1); });
        }
        handler = GameObject::Create("Canvas4x3Handler")->AddComponent<Canvas4x3Handler>();
        app.Step(0.02);
    }
    // Instance is static and would carry a pointer to this test's handler into the next one. This
    // runs before the base class restores the screen and before the application is destroyed.
    ~Canvas4x3HandlerTest() override { Canvas4x3Handler::Instance = nullptr; }

    // Set the screen before calling this, so that the scene loads under the class being tested.
    // The -1 for a missing canvas equals neither valid match, so the caller's comparison fails as
    // well.
    float MatchAfterLoading(int buildIndex) {
        EXPECT_TRUE(app.scenes().LoadScene(buildIndex));
        app.Step(0.02);
        GameObject* canvas = GameObject::Find("Canvas");
        EXPECT_NE(canvas, nullptr);
        return canvas ? canvas->GetComponent<CanvasScaler>()->matchWidthOrHeight() : -1;
    }

    Canvas4x3Handler* handler = nullptr;
};

TEST_F(Canvas4x3HandlerTest, MatchesTheWidthOnlyOnTheSquarestClassAndNeverWhileColoring) {
    // Just the size and the class of each case matter here; its match and factor belong to the
    // layout test.
    for (const ScreenCase& c : kScreens) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        UseScreen(c.width, c.height);
        EXPECT_EQ(MatchAfterLoading(kLobby), c.resolution == RESOLUTION::_4x3 ? 0 : 1);
        EXPECT_EQ(MatchAfterLoading(kColoring), 1);
    }
    EXPECT_EQ(Canvas4x3Handler::Instance, handler);
    // The handler has to be in the persistent scene to survive the scene loads in the loop above.
    EXPECT_EQ(handler->gameObject()->scene(), &app.scenes().persistentScene());
}

TEST_F(Canvas4x3HandlerTest, OnlyTheFirstHandlerRegistersAndDestroyingItStopsTheRule) {
    auto* second = GameObject::Create("Second")->AddComponent<Canvas4x3Handler>();
    EXPECT_EQ(Canvas4x3Handler::Instance, handler);
    // Destroying a handler that never registered must not clear the registration of the first.
    second->gameObject()->DestroyNow();
    EXPECT_EQ(Canvas4x3Handler::Instance, handler);

    UseScreen(2048, 1536);
    handler->gameObject()->DestroyNow();
    EXPECT_EQ(Canvas4x3Handler::Instance, nullptr);
    // On this 4:3 screen the rule would give 0, so the 1 is the scene's own value, left alone.
    EXPECT_EQ(MatchAfterLoading(kLobby), 1);
}

}  // namespace
}  // namespace engine
