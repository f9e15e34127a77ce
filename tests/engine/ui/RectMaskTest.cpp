/*
 * Checks that a RectMask limits both what is drawn below it and where the pointer can hit. The
 * drawing test renders nested masks with a headless renderer and samples pixels around their
 * edges. The pointer test needs no renderer and asks a graphic and the EventSystem about points
 * inside and outside the mask. Both then disable a mask and expect its limit to go.
 */
#include "engine/ui/RectMask.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "tests/engine/ui/HeadlessCanvas.h"
#include "tests/support/UiTargets.h"

namespace engine {
namespace {

using render_test::Rgba;

// Returns a result instead of asserting, so that the caller can add the point and the colour found
// to the failure message.
bool IsColor(const Rgba& actual, const Rgba& expected) {
    return std::abs(actual.r - expected.r) <= 3 && std::abs(actual.g - expected.g) <= 3 &&
           std::abs(actual.b - expected.b) <= 3;
}

constexpr Rgba kWhite{255, 255, 255, 255};
constexpr Rgba kRed{255, 0, 0, 255};
constexpr Rgba kBlue{0, 0, 255, 255};

class RectMaskDrawTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(scene.opened) << scene.error; }

    void Plain(GameObject* object, Color color) {
        auto* image = object->AddComponent<Image>();
        image->SetDrawWithoutSprite(true);
        image->SetColor(color);
    }

    HeadlessCanvas scene;
};

// Outer covers x 50 to 149 and y 20 to 79. Inner starts at x 100 and is taller, so their overlap
// is x 100 to 149 and y 20 to 79: Blue shows there and Red in the remaining left half.
TEST_F(RectMaskDrawTest, DrawsTheSubtreeOnlyInsideTheOverlapOfItsMasks) {
    GameObject* outer = scene.Element("Outer", {50, 20, 100, 60});
    outer->AddComponent<RectMask>();
    // Both cover the whole screen; each is cut to the masks above it.
    Plain(scene.Element("Red", {0, 0, 200, 100}, outer), Color{1, 0, 0, 1});
    GameObject* inner = scene.Element("Inner", {100, 0, 100, 100}, outer);
    inner->AddComponent<RectMask>();
    Plain(scene.Element("Blue", {0, 0, 200, 100}, inner), Color{0, 0, 1, 1});
    // Drawn after the masked ones, this one is not clipped.
    Plain(scene.Element("After", {0, 0, 20, 20}), Color{0, 0, 1, 1});
    scene.Render();
    ASSERT_TRUE(scene.readOk);

    struct Case {
        int x;
        int y;
        Rgba expected;
    };
    // Points sit on both sides of the edges: 99 is red and 100 blue, 149 is inside and 150
    // outside, and y 19 and 80 fall just below and above the outer mask.
    const Case cases[] = {
        {60, 50, kRed},    {149, 79, kBlue},  {100, 20, kBlue},  {99, 50, kRed},  {49, 50, kWhite},
        {150, 50, kWhite}, {120, 19, kWhite}, {120, 80, kWhite}, {10, 10, kBlue}, {30, 30, kWhite},
    };
    for (const Case& c : cases) {
        Rgba at = scene.At(c.x, c.y);
        EXPECT_TRUE(IsColor(at, c.expected))
            << "(" << c.x << ", " << c.y << ") is " << at.r << "," << at.g << "," << at.b;
    }

    // A disabled mask lets everything through.
    outer->GetComponent<RectMask>()->SetEnabled(false);
    scene.Render();
    EXPECT_TRUE(IsColor(scene.At(10, 90), kRed));
    // Only the outer mask is off. The inner one still cuts Blue to x 100 and beyond, now over the
    // full height.
    EXPECT_TRUE(IsColor(scene.At(190, 90), kBlue));
}

TEST(RectMaskRaycastTest, ThePointerHitsOnlyInsideTheMask) {
    Application app;
    UiTargets ui;
    GameObject* viewport = ui.Box<RectMask>("Viewport", {100, 100, 100, 100});
    GameObject* item = ui.Box("Item", {-100, -100, 400, 400}, viewport);
    auto* graphic = item->GetComponent<Graphic>();
    EXPECT_TRUE(graphic->Raycast({150, 150}));
    // Inside the item, which reaches x 300, but outside the viewport, which ends at 200.
    EXPECT_FALSE(graphic->Raycast({250, 150}));
    EXPECT_FALSE(graphic->Raycast({50, 50}));
    EXPECT_EQ(EventSystem::RaycastAll({250, 150}), nullptr);

    viewport->GetComponent<RectMask>()->SetEnabled(false);
    EXPECT_TRUE(graphic->Raycast({250, 150}));
}

}  // namespace
}  // namespace engine
