/*
 * Checks how a RectTransform turns anchors, pivot, size and position into rectangles, both its own
 * and in world space. The fixture puts a 400 x 300 panel with its lower-left corner at the world
 * origin, so the expected world numbers can be worked out by hand. Tests lay out children under
 * it, then change the parent, pivot, scale, rotation or position and read the results back at
 * once, with no frame in between.
 */
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"

namespace engine {
namespace {

void ExpectRect(const Rect& actual, const Rect& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.width, expected.width, 1e-3f);
    EXPECT_NEAR(actual.height, expected.height, 1e-3f);
}

RectTransform& RectOf(GameObject* object) {
    return dynamic_cast<RectTransform&>(object->transform());
}

// Sets all five layout values, so a case does not depend on what a new element starts with.
void Layout(RectTransform& rect, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot,
            Vector2 sizeDelta, Vector2 anchoredPosition) {
    rect.SetAnchorMin(anchorMin);
    rect.SetAnchorMax(anchorMax);
    rect.SetPivot(pivot);
    rect.SetSizeDelta(sizeDelta);
    rect.SetAnchoredPosition(anchoredPosition);
}

class RectTransformTest : public ::testing::Test {
protected:
    RectTransformTest() {
        // A 400 x 300 panel whose lower-left corner is the world origin.
        Layout(panel(), {0, 0}, {0, 0}, {0, 0}, {400, 300}, {0, 0});
    }

    RectTransform& panel() { return RectOf(panelObject_); }
    RectTransform& AddChild(GameObject* parent) {
        return RectOf(GameObject::Create<RectTransform>("child", parent));
    }

    Application app;
    // Declared after the application, which must exist first, and before the constructor body lays
    // the panel out.
    GameObject* panelObject_ = GameObject::Create<RectTransform>("panel");
};

struct LayoutCase {
    const char* name;
    Vector2 anchorMin;
    Vector2 anchorMax;
    Vector2 pivot;
    Vector2 sizeDelta;
    Vector2 anchoredPosition;
    // Measured from the element's own pivot, so its corner is minus the pivot times the size; the
    // world rectangle below is measured from the panel's corner.
    Rect rect;
    Rect world;
};

// The size is the anchor span of the parent plus the size delta, and the pivot sits at the anchor
// point plus the anchored position. For the insets case: width 400 - 20 = 380, pivot x 200 + 5 =
// 205, left edge 205 - 190 = 15.
TEST_F(RectTransformTest, PlacesChildrenByAnchorsPivotAndSize) {
    const LayoutCase cases[] = {
        {"stretch",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {0, 0},
         {0, 0},
         {-200, -150, 400, 300},
         {0, 0, 400, 300}},
        {"stretch with insets",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {-20, -40},
         {5, 0},
         {-190, -130, 380, 260},
         {15, 20, 380, 260}},
        {"top-right corner",
         {1, 1},
         {1, 1},
         {1, 1},
         {50, 30},
         {0, 0},
         {-50, -30, 50, 30},
         {350, 270, 50, 30}},
        {"bottom-left corner",
         {0, 0},
         {0, 0},
         {0, 0},
         {50, 30},
         {10, 20},
         {0, 0, 50, 30},
         {10, 20, 50, 30}},
        {"centred with size",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {100, 60},
         {0, 0},
         {-50, -30, 100, 60},
         {150, 120, 100, 60}},
        {"centred, pivot bottom-right",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {1, 0},
         {100, 60},
         {10, -10},
         {-100, 0, 100, 60},
         {110, 140, 100, 60}},
        {"top bar",
         {0, 1},
         {1, 1},
         {0.5f, 1},
         {0, 40},
         {0, 0},
         {-200, -40, 400, 40},
         {0, 260, 400, 40}},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new child for each case; the earlier ones stay under the panel and do not affect its
        // layout.
        RectTransform& child = AddChild(panelObject_);
        Layout(child, c.anchorMin, c.anchorMax, c.pivot, c.sizeDelta, c.anchoredPosition);
        ExpectRect(child.rect(), c.rect);
        ExpectRect(child.WorldRect(), c.world);
        EXPECT_EQ(child.anchoredPosition(), c.anchoredPosition);
    }
}

TEST_F(RectTransformTest, NestedChildFollowsWhenTheParentResizes) {
    RectTransform& inset = AddChild(panelObject_);
    Layout(inset, {0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -20}, {0, 0});
    RectTransform& badge = AddChild(inset.gameObject());
    Layout(badge, {1, 1}, {1, 1}, {1, 1}, {30, 30}, {-5, -5});
    // The inset's top-right corner is (390, 290). The badge's pivot lies 5 inside it at (385,
    // 285), and its 30 x 30 rectangle extends down and left from there.
    ExpectRect(badge.WorldRect(), {355, 255, 30, 30});

    // Only the panel changes. The inset stretches with it and the badge follows the inset's
    // corner, so the change must pass through two levels.
    panel().SetSizeDelta({600, 500});

    ExpectRect(inset.WorldRect(), {10, 10, 580, 480});
    ExpectRect(badge.WorldRect(), {555, 455, 30, 30});
    EXPECT_EQ(badge.anchoredPosition(), (Vector2{-5, -5}));
    // Children's world math through the plain transform agrees with the layout.
    EXPECT_NEAR(badge.position().x, 585, 1e-3f);
    // The position is that of the pivot, here the badge's top-right corner: 490 - 5 = 485.
    EXPECT_NEAR(badge.position().y, 485, 1e-3f);
}

// The pivot point stays at (100, 100) and the rectangle moves around it: it extended up and right
// from there before, and down and left after.
TEST_F(RectTransformTest, PivotChangeKeepsTheAnchoredPositionAndMovesTheRect) {
    RectTransform& child = AddChild(panelObject_);
    Layout(child, {0, 0}, {0, 0}, {0, 0}, {50, 50}, {100, 100});
    child.SetPivot({1, 1});
    EXPECT_EQ(child.anchoredPosition(), (Vector2{100, 100}));
    ExpectRect(child.WorldRect(), {50, 50, 50, 50});
}

TEST_F(RectTransformTest, ScaleAndRotationShapeTheWorldCorners) {
    RectTransform& child = AddChild(panelObject_);
    Layout(child, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 60}, {0, 0});
    // A quarter turn counterclockwise about the centre (200, 150) takes the corner offset (-50,
    // -30) to (30, -50), which gives (230, 100).
    child.SetLocalRotation(90);
    auto corners = child.GetWorldCorners();
    // The bottom-left corner turns to the bottom-right.
    EXPECT_NEAR(corners[0].x, 230, 1e-3f);
    EXPECT_NEAR(corners[0].y, 100, 1e-3f);
    // The world rectangle is the upright box around the turned corners, so width and height swap.
    ExpectRect(child.WorldRect(), {170, 100, 60, 100});

    child.SetLocalRotation(0);
    // The panel scales about its pivot at the origin, so both the child's place and its size
    // double: (150, 120) becomes (300, 240).
    panel().SetLocalScale({2, 2, 1});
    ExpectRect(child.WorldRect(), {300, 240, 200, 120});
}

TEST_F(RectTransformTest, SizeWithCurrentAnchorsAccountsForTheStretch) {
    RectTransform& child = AddChild(panelObject_);
    Layout(child, {0, 0}, {1, 0}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    child.SetSizeWithCurrentAnchors(RectTransform::Axis::HORIZONTAL, 300);
    child.SetSizeWithCurrentAnchors(RectTransform::Axis::VERTICAL, 80);
    // The anchors already span the panel's 400, so a width of 300 needs a delta of 300 - 400 =
    // -100. Vertically they coincide and the delta is the height itself.
    EXPECT_EQ(child.sizeDelta(), (Vector2{-100, 80}));
    ExpectRect(child.rect(), {-150, -40, 300, 80});
}

TEST_F(RectTransformTest, MovingThroughTransformUpdatesTheAnchoredPosition) {
    RectTransform& child = AddChild(panelObject_);
    Layout(child, {1, 0}, {1, 0}, {0.5f, 0.5f}, {20, 20}, {0, 0});
    child.SetPosition({380, 30, 0});
    // The anchor is the panel's lower-right corner (400, 0), so x becomes 380 - 400 = -20.
    EXPECT_EQ(child.anchoredPosition(), (Vector2{-20, 30}));
}

// Full stretch over a parent of no size adds nothing, so the size is just the delta. The pivot
// lands at (110, 50) and the rectangle starts half its size before that.
TEST_F(RectTransformTest, ParentWithoutRectIsAZeroSizeRectAtItsPosition) {
    GameObject* holder = GameObject::Create("holder");
    holder->transform().SetPosition({100, 50, 0});
    RectTransform& child = AddChild(holder);
    Layout(child, {0, 0}, {1, 1}, {0.5f, 0.5f}, {40, 20}, {10, 0});
    ExpectRect(child.rect(), {-20, -10, 40, 20});
    ExpectRect(child.WorldRect(), {90, 40, 40, 20});
}

// The panel's pivot is its corner, yet the new 100 x 100 child is centred on the panel at (200,
// 150): the starting place comes from the anchors and not from the parent's pivot.
TEST_F(RectTransformTest, NewElementStartsAtItsAnchorsWhateverTheParentPivot) {
    RectTransform& child = AddChild(panelObject_);
    EXPECT_EQ(child.anchoredPosition(), (Vector2{0, 0}));
    ExpectRect(child.WorldRect(), {150, 100, 100, 100});
}

}  // namespace
}  // namespace engine
