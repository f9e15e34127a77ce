/*
 * Checks that Sprite::Create keeps the rectangle, pivot and name it is given, falls back to the
 * whole texture, its middle and its name when they are left out, and returns null without a
 * texture.
 */
#include "engine/render/Sprite.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(SpriteTest, WholeTextureWithPivotInTheMiddle) {
    auto texture = std::make_shared<Texture>("star", 8, 6);
    const auto sprite = Sprite::Create(texture);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->texture(), texture);
    EXPECT_EQ(sprite->rect(), (PixelRect{0, 0, 8, 6}));
    EXPECT_EQ(sprite->pivot(), (Vector2{0.5f, 0.5f}));
    EXPECT_EQ(sprite->name(), "star");
}

TEST(SpriteTest, RectangleIsClampedIntoTheTexture) {
    auto texture = std::make_shared<Texture>("atlas", 10, 10);
    struct Case {
        PixelRect asked;
        PixelRect expected;
    };
    // Both ends are clamped, not just the origin: {-2, -1, 5, 5} spans x -2 to 3 and y -1 to 4, so
    // {0, 0, 3, 4} remains. A rectangle beyond the right edge, or one with a negative width, still
    // gives a sprite, with width 0.
    const Case cases[] = {
        {{2, 3, 4, 5}, {2, 3, 4, 5}},  {{-2, -1, 5, 5}, {0, 0, 3, 4}},
        {{8, 8, 5, 5}, {8, 8, 2, 2}},  {{12, 4, 3, 3}, {10, 4, 0, 3}},
        {{1, 1, -4, 2}, {1, 1, 0, 2}},
    };
    for (const Case& c : cases) {
        const auto sprite = Sprite::Create(texture, c.asked, {0, 0}, "part");
        EXPECT_EQ(sprite->rect(), c.expected);
    }
}

TEST(SpriteTest, NamesPivotsAndIdsAreKept) {
    auto texture = std::make_shared<Texture>("atlas", 4, 4);
    const auto named = Sprite::Create(texture, {0, 0, 2, 2}, {0, 1}, "corner");
    const auto unnamed = Sprite::Create(texture, {0, 0, 2, 2}, {1, 0}, "");
    EXPECT_EQ(named->name(), "corner");
    EXPECT_EQ(named->pivot(), (Vector2{0, 1}));
    EXPECT_EQ(unnamed->name(), "atlas");
    EXPECT_NE(named->id(), unnamed->id());
    EXPECT_NE(named->id(), 0u);
}

TEST(SpriteTest, NoTextureGivesNoSprite) {
    EXPECT_EQ(Sprite::Create(nullptr), nullptr);
    EXPECT_EQ(Sprite::Create(nullptr, {0, 0, 1, 1}, {0, 0}, "none"), nullptr);
}

}  // namespace
}  // namespace engine
