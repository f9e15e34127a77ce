/*
 * Builds short bone and slot timelines by hand and compares the values sampled before, on, between
 * and after their keys. The earlier key's ease decides how a value moves towards the next key, and
 * bone times outside the keys take the nearest end key. A slot's alpha and sprite share one key
 * list but are sampled separately.
 */
#include "engine/anim/ArmatureTimeline.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

ArmatureBoneTimeline MoveX(ArmatureEase ease) {
    ArmatureBoneTimeline timeline;
    timeline.keys.push_back({0.5f, {10, 0, 0, 1, 1}, ease});
    timeline.keys.push_back({1.5f, {20, 0, 90, 2, 1}, ArmatureEase::LINEAR});
    return timeline;
}

TEST(ArmatureTimelineTest, SamplesBetweenKeysByTheEaseOfTheEarlierKey) {
    struct Case {
        ArmatureEase ease;
        float time;
        float x;
    };
    // The keys are one second apart, so 0.75 is a quarter of the way: linear gives 10 + 10 * 0.25
    // = 12.5, while easing gives 3 * 0.25^2 - 2 * 0.25^3 = 0.15625 and so 11.5625.
    const Case cases[] = {
        {ArmatureEase::LINEAR, 0.0f, 10},
        {ArmatureEase::LINEAR, 0.5f, 10},
        {ArmatureEase::LINEAR, 0.75f, 12.5f},
        {ArmatureEase::LINEAR, 1.0f, 15},
        {ArmatureEase::LINEAR, 1.5f, 20},
        {ArmatureEase::LINEAR, 3.0f, 20},
        {ArmatureEase::STEP, 1.49f, 10},
        {ArmatureEase::STEP, 1.5f, 20},
        {ArmatureEase::EASE_IN_OUT, 0.75f, 11.5625f},
        {ArmatureEase::EASE_IN_OUT, 1.0f, 15},
        {ArmatureEase::EASE_IN_OUT, 1.25f, 18.4375f},
    };
    for (const Case& c : cases) {
        ArmatureTransform sampled = MoveX(c.ease).Sample(c.time);
        EXPECT_NEAR(sampled.x, c.x, 1e-4f)
            << "ease " << static_cast<int>(c.ease) << " at " << c.time;
    }
    ArmatureTransform middle = MoveX(ArmatureEase::LINEAR).Sample(1.0f);
    EXPECT_NEAR(middle.rotation, 45, 1e-4f);
    EXPECT_NEAR(middle.scaleX, 1.5f, 1e-4f);
    EXPECT_NEAR(middle.scaleY, 1, 1e-4f);
}

TEST(ArmatureTimelineTest, SlotAlphaFadesAndSpriteSwapsHoldUntilTheNextSwap) {
    ArmatureSlotTimeline timeline;
    timeline.keys.push_back({0, 1, "", ArmatureEase::LINEAR});
    timeline.keys.push_back({1, 0, "closed", ArmatureEase::STEP});
    timeline.keys.push_back({2, 1, "", ArmatureEase::LINEAR});
    timeline.keys.push_back({3, 1, "open", ArmatureEase::LINEAR});

    EXPECT_NEAR(timeline.SampleAlpha(0.25f), 0.75f, 1e-5f);
    // The key at 1 is STEP, so alpha stays 0 instead of rising to 0.5.
    EXPECT_NEAR(timeline.SampleAlpha(1.5f), 0, 1e-5f);
    EXPECT_NEAR(timeline.SampleAlpha(2.5f), 1, 1e-5f);

    EXPECT_EQ(timeline.SpriteAt(0.99f), nullptr);
    ASSERT_NE(timeline.SpriteAt(1), nullptr);
    EXPECT_EQ(*timeline.SpriteAt(1), "closed");
    // The key at 2 changes alpha without ending the "closed" swap.
    EXPECT_EQ(*timeline.SpriteAt(2.5f), "closed");
    EXPECT_EQ(*timeline.SpriteAt(10), "open");
}

}  // namespace
}  // namespace engine
