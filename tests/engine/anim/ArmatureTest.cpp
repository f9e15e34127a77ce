/*
 * Checks an Armature component from loading to destruction: data becomes bone objects and slot
 * images below the armature's object, and Play returns a state that frame steps advance. The
 * fixture supplies sprites by name and an object at (100, 50). Most tests load the same three-bone
 * arm, play one of its animations and step in quarter seconds, then compare transforms, images and
 * the state's counters with values worked out by hand. LogCapture shows which failures are
 * reported and how often.
 */
#include "engine/anim/Armature.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/LogCapture.h"

namespace engine {
namespace {

// A shoulder at (10, 0) turned a quarter, an arm bone 20 along it and a hand 10 further; the
// hand's slot is drawn first although its bone is deepest.
constexpr const char* kArm = R"({
    "name": "arm",
    "sprites": ["hand", "hand_open", "sleeve", "ghost"],
    "bones": [
        {"name": "shoulder", "x": 10, "rotation": 90},
        {"name": "elbow", "parent": "shoulder", "x": 20},
        {"name": "wrist", "parent": "elbow", "x": 10, "scaleX": 2}
    ],
    "slots": [
        {"name": "hand", "bone": "wrist", "sprite": "hand", "pivot": [0, 0.5], "alpha": 0.5},
        {"name": "sleeve", "bone": "elbow", "sprite": "sleeve", "size": [30, 8]}
    ],
    "animations": [
        {"name": "animtion_active", "duration": 1,
         "bones": [{"bone": "shoulder", "keys": [{"time": 0}, {"time": 1, "rotation": -90, "x": 4}]},
                   {"bone": "wrist", "keys": [{"time": 0, "ease": "step"}, {"time": 0.5, "scaleX": 3}]}],
         "slots": [{"slot": "hand", "keys": [{"time": 0}, {"time": 0.5, "alpha": 0, "sprite": "hand_open"}]}]},
        {"name": "animtion_normal", "duration": 0.5,
         "bones": [{"bone": "elbow", "keys": [{"time": 0, "y": 2}]}]}
    ]
})";

// Compares x and y only. The tolerance absorbs the rounding of rotations through several nested
// bones.
void ExpectNear(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
}

// Holds the armature under test with the application that steps it. Data is not loaded in SetUp,
// so a test can first remove sprites or try a bad file.
class ArmatureTest : public ::testing::Test {
protected:
    void SetUp() override {
        struct Art {
            const char* name;
            int width;
            int height;
        };
        // Each image has its own size, so a size check also shows which sprite was used. The
        // sleeve's 4 x 4 differs from the 30 x 8 its slot asks for.
        for (const Art& art : {Art{"hand", 12, 6}, Art{"hand_open", 16, 10}, Art{"sleeve", 4, 4},
                               Art{"ghost", 1, 1}}) {
            sprites[art.name] =
                Sprite::Create(std::make_shared<Texture>(art.name, art.width, art.height));
        }
        object = GameObject::Create<RectTransform>("ArmObject");
        // The object stands away from the origin, so a world position that ignores it would be off
        // by (100, 50).
        object->transform().SetLocalPosition({100, 50, 0});
        armature = object->AddComponent<Armature>();
    }

    Armature::SpriteResolver Resolver() {
        // The lookup reads the map when it is called, so what a test erases beforehand counts as
        // missing and gives a null sprite. It captures the fixture and must not outlive it.
        return [this](const std::string& name) {
            auto found = sprites.find(name);
            return found == sprites.end() ? nullptr : found->second;
        };
    }

    // ASSERT works only in a function returning void, and it returns from this helper alone: the
    // calling test still runs on after a failed load.
    void LoadArm() { ASSERT_TRUE(armature->ParseData(kArm, "books/arm.json", Resolver())); }
    // Quarter seconds are exact in binary, so sums such as 0.75 can be compared closely without
    // gathering rounding errors.
    void Frames(int count, double seconds = 0.25) {
        for (int i = 0; i < count; ++i) {
            app.Step(seconds);
        }
    }
    // Dereferences the lookup, so the name must be a bone of the loaded data.
    Transform& Bone(const char* name) { return armature->boneObject(name)->transform(); }

    // Declared before the application and therefore destroyed after it, so the capture outlasts
    // the application's shutdown.
    LogCapture log;
    Application app;
    std::map<std::string, std::shared_ptr<Sprite>> sprites;
    GameObject* object = nullptr;
    Armature* armature = nullptr;
};

// The shoulder lies 10 to the right of the object and is turned by 90 degrees, so distances along
// the arm run upwards: the elbow is 20 above it at y 70 and the wrist another 10 at y 80.
TEST_F(ArmatureTest, SetupPosePlacesBonesAndSlotsThroughTheHierarchy) {
    LoadArm();
    EXPECT_EQ(armature->boneObject("elbow")->parent(), armature->boneObject("shoulder"));
    ExpectNear(Bone("shoulder").position(), {110, 50, 0});
    ExpectNear(Bone("elbow").position(), {110, 70, 0});
    ExpectNear(Bone("wrist").position(), {110, 80, 0});
    EXPECT_NEAR(Bone("wrist").rotation(), 90, 1e-3f);

    Image* hand = armature->slotImage("hand");
    ASSERT_TRUE(hand);
    ExpectNear(hand->transform().position(), {110, 80, 0});
    EXPECT_NEAR(hand->transform().rotation(), 90, 1e-3f);
    // Slot images must not take pointer hits away from what lies beneath them.
    EXPECT_FALSE(hand->raycastTarget());
    EXPECT_EQ(hand->sprite(), sprites["hand"]);
    EXPECT_FLOAT_EQ(hand->color().a, 0.5f);
    // The sprite's own size, its left edge on the wrist, stretched twice along the bone.
    auto& handRect = static_cast<RectTransform&>(hand->transform());
    EXPECT_EQ(handRect.sizeDelta(), (Vector2{12, 6}));
    auto corners = handRect.GetWorldCorners();
    // In the wrist's frame the picture reaches from (0, -3) to (24, 3), its width of 12 doubled by
    // the bone's scale. A quarter turn maps (x, y) to (-y, x), which puts the lower left corner at
    // (113, 80) and the upper right at (107, 104).
    ExpectNear(corners[0], {113, 80, 0});
    ExpectNear(corners[2], {107, 104, 0});

    Image* sleeve = armature->slotImage("sleeve");
    // A size given by the slot overrides that of the sprite.
    EXPECT_EQ(static_cast<RectTransform&>(sleeve->transform()).sizeDelta(), (Vector2{30, 8}));
    ExpectNear(sleeve->transform().position(), {110, 70, 0});
}

// Slot images hang directly from the armature's object and not from their bones, as siblings in
// slot order after the bones. That separates drawing order from the hierarchy, but each image then
// has to be given its bone's placement explicitly.
TEST_F(ArmatureTest, SlotsAreDrawnInSlotOrderWhateverTheBoneDepth) {
    LoadArm();
    int hand = armature->slotImage("hand")->transform().GetSiblingIndex();
    int sleeve = armature->slotImage("sleeve")->transform().GetSiblingIndex();
    EXPECT_EQ(armature->slotImage("hand")->gameObject()->parent(), object);
    EXPECT_LT(hand, sleeve);
    EXPECT_GT(hand, Bone("shoulder").GetSiblingIndex());
}

// Only the shoulder's rotation is animated here. The wrist and its image must follow, though the
// image is not a descendant of the shoulder.
TEST_F(ArmatureTest, TurningAParentBoneMovesItsChildren) {
    LoadArm();
    armature->Play("animtion_active", 1);
    Frames(2);
    // Half way: the shoulder has turned from 90 to 45 degrees and moved 2 along x.
    EXPECT_NEAR(Bone("shoulder").localRotation(), 45, 1e-3f);
    ExpectNear(Bone("shoulder").position(), {112, 50, 0});
    // The wrist is 20 + 10 = 30 from the shoulder, now along 45 degrees, so each axis gets 30 /
    // sqrt(2), about 21.2.
    const float r = 30 / std::sqrt(2.0f);
    ExpectNear(Bone("wrist").position(), {112 + r, 50 + r, 0});
    ExpectNear(armature->slotImage("hand")->transform().position(), {112 + r, 50 + r, 0});
    EXPECT_NEAR(armature->slotImage("hand")->transform().rotation(), 45, 1e-3f);
}

// Key values modify the setup pose and do not replace it: rotations and positions add, while
// scales and alpha multiply.
TEST_F(ArmatureTest, AnimationOffsetsTheSetupPoseAndDrivesSlots) {
    LoadArm();
    auto state = armature->Play("animtion_active", 1);
    ASSERT_TRUE(state);
    Frames(1);
    // A stepped key holds until the next one; scales multiply the setup scale.
    EXPECT_FLOAT_EQ(Bone("wrist").localScale().x, 2);
    // At 0.25 s the key alpha is halfway from 1 to 0, and multiplied by the slot's own 0.5 it
    // gives 0.25. The first key names no sprite, so the setup sprite stays.
    EXPECT_NEAR(armature->slotImage("hand")->color().a, 0.25f, 1e-5f);
    EXPECT_EQ(armature->slotImage("hand")->sprite(), sprites["hand"]);
    Frames(1);
    // At 0.5 s the next key takes over: the setup scale 2 times 3 is 6.
    EXPECT_FLOAT_EQ(Bone("wrist").localScale().x, 6);
    EXPECT_FLOAT_EQ(armature->slotImage("hand")->color().a, 0);
    Image* hand = armature->slotImage("hand");
    EXPECT_EQ(hand->sprite(), sprites["hand_open"]);
    // The slot has no size of its own, so its rectangle changes to 16 x 10 along with the sprite.
    EXPECT_EQ(static_cast<RectTransform&>(hand->transform()).sizeDelta(), (Vector2{16, 10}));
}

// The fourth quarter second completes the single pass. The time then stays at the full duration
// and does not wrap to 0, which is why the last keys remain visible: rotation 90 - 90 = 0 and x 10
// + 4 = 14.
TEST_F(ArmatureTest, PlayingOnceStopsAfterTheDurationOnTheLastPose) {
    LoadArm();
    auto state = armature->Play("animtion_active", 1);
    EXPECT_EQ(state->name(), "animtion_active");
    Frames(3);
    EXPECT_TRUE(state->isPlaying());
    EXPECT_FLOAT_EQ(state->currentTime(), 0.75f);
    EXPECT_EQ(state->timesPlayed(), 0);
    Frames(1);
    EXPECT_FALSE(state->isPlaying());
    EXPECT_TRUE(state->isCompleted());
    EXPECT_EQ(state->timesPlayed(), 1);
    EXPECT_FLOAT_EQ(state->currentTime(), 1);
    EXPECT_NEAR(Bone("shoulder").localRotation(), 0, 1e-3f);
    Frames(5);
    EXPECT_NEAR(Bone("shoulder").localRotation(), 0, 1e-3f);
    EXPECT_NEAR(Bone("shoulder").localPosition().x, 14, 1e-3f);
}

// The animation lasts 0.5 s. Five quarter seconds are two and a half passes, so two are counted
// and 0.25 s of the third has run. The sixth step ends the third pass and the state with it.
TEST_F(ArmatureTest, PlayCountsRepeatAndZeroIsEndless) {
    LoadArm();
    auto thrice = armature->Play("animtion_normal", 3);
    Frames(5);
    EXPECT_TRUE(thrice->isPlaying());
    EXPECT_EQ(thrice->timesPlayed(), 2);
    EXPECT_FLOAT_EQ(thrice->currentTime(), 0.25f);
    Frames(1);
    EXPECT_FALSE(thrice->isPlaying());
    EXPECT_EQ(thrice->timesPlayed(), 3);

    auto endless = armature->Play("animtion_normal", 0);
    Frames(60, 1.0 / 60);
    EXPECT_TRUE(endless->isPlaying());
    EXPECT_FALSE(endless->isCompleted());
    EXPECT_EQ(endless->timesPlayed(), 2);
    EXPECT_NEAR(endless->currentTime(), 0, 1e-4f);
    // One hundred more seconds are 200 passes on top of the 2 already counted.
    Frames(400);
    EXPECT_TRUE(endless->isPlaying());
    EXPECT_EQ(endless->timesPlayed(), 202);
}

// Stopping early is not completion: isPlaying and isCompleted are then both false. The state keeps
// its time and can still be read after another Play has replaced it.
TEST_F(ArmatureTest, StopKeepsThePoseAndANewPlayReplacesTheOldState) {
    LoadArm();
    auto first = armature->Play("animtion_active", 0);
    Frames(2);
    first->Stop();
    Frames(2);
    EXPECT_FALSE(first->isPlaying());
    EXPECT_FALSE(first->isCompleted());
    EXPECT_FLOAT_EQ(first->currentTime(), 0.5f);
    EXPECT_NEAR(Bone("shoulder").localRotation(), 45, 1e-3f);

    auto active = armature->Play("animtion_active", 0);
    Frames(1);
    // No frame runs between this call and the checks below, so Play itself must show the first
    // pose of the new animation and undo what the old one did.
    auto normal = armature->Play("animtion_normal", 1);
    EXPECT_FALSE(active->isPlaying());
    EXPECT_FALSE(active->isCompleted());
    EXPECT_TRUE(normal->isPlaying());
    EXPECT_EQ(armature->animationState(), normal);
    // Bones the new animation leaves alone are back in their setup pose.
    EXPECT_NEAR(Bone("shoulder").localRotation(), 90, 1e-3f);
    EXPECT_NEAR(Bone("elbow").localPosition().y, 2, 1e-3f);

    armature->StopAll();
    EXPECT_FALSE(normal->isPlaying());
    EXPECT_NEAR(Bone("elbow").localPosition().y, 2, 1e-3f);
    // StopAll freezes the pose, whereas Reset returns the bones to their setup pose and drops the
    // current state.
    armature->Reset();
    EXPECT_NEAR(Bone("elbow").localPosition().y, 0, 1e-3f);
    EXPECT_EQ(armature->animationState(), nullptr);
}

// The time scale applies to each step as it runs: 0.25 s at half speed adds 0.125. The eight steps
// while the object is inactive add nothing and are not made up later, so two more steps give
// 0.625.
TEST_F(ArmatureTest, TimeScaleAndADisabledObjectSlowOrHoldTheAnimation) {
    LoadArm();
    auto state = armature->Play("animtion_active", 1);
    armature->SetTimeScale(0.5f);
    Frames(1);
    EXPECT_FLOAT_EQ(state->currentTime(), 0.125f);
    armature->SetTimeScale(1);
    object->SetActive(false);
    Frames(8);
    EXPECT_TRUE(state->isPlaying());
    EXPECT_FLOAT_EQ(state->currentTime(), 0.125f);
    object->SetActive(true);
    Frames(2);
    EXPECT_FLOAT_EQ(state->currentTime(), 0.625f);
}

// The default is the first animation in the file, since this data names none.
TEST_F(ArmatureTest, NamesAnimationsInFileOrder) {
    LoadArm();
    EXPECT_EQ(armature->name(), "arm");
    EXPECT_EQ(armature->animationNames(),
              (std::vector<std::string>{"animtion_active", "animtion_normal"}));
    EXPECT_TRUE(armature->HasAnimation("animtion_normal"));
    EXPECT_FALSE(armature->HasAnimation("animtion0"));
    EXPECT_EQ(armature->defaultAnimationName(), "animtion_active");
}

// Both refusals return null and log one error each, so the result of Play must be checked before
// use. A count of 0 means endless, which makes negative counts the invalid ones.
TEST_F(ArmatureTest, UnknownAnimationOrNegativeCountGivesNoState) {
    LoadArm();
    EXPECT_EQ(armature->Play("animtion0", 1), nullptr);
    EXPECT_TRUE(log.Contains(LogType::ERROR,
                             "Armature books/arm.json: no animation \"animtion0\" to play"));
    EXPECT_EQ(armature->Play("animtion_active", -1), nullptr);
    EXPECT_EQ(log.Count(LogType::ERROR), 2u);
}

// The sprites are removed before loading, because the whole sprite list is looked up at that
// point, including names no slot uses.
TEST_F(ArmatureTest, MissingSpriteIsLoggedOnceAndItsSlotDrawsNothing) {
    sprites.erase("hand_open");
    sprites.erase("ghost");
    LoadArm();
    armature->Play("animtion_active", 0);
    // Three seconds are three passes of the animation, so the key with the missing sprite is
    // reached repeatedly without another message.
    Frames(12);
    EXPECT_EQ(log.Count(LogType::ERROR, "Armature books/arm.json: missing sprite \"hand_open\""),
              1u);
    // "ghost" is listed but no slot uses it: still reported, once.
    EXPECT_EQ(log.Count(LogType::ERROR, "Armature books/arm.json: missing sprite \"ghost\""), 1u);
    EXPECT_EQ(log.Count(LogType::ERROR), 2u);
    armature->Play("animtion_active", 1);
    Frames(2);
    EXPECT_EQ(armature->slotImage("hand")->sprite(), nullptr);
    // A null sprite alone is not enough: the image must also be told not to draw without one, or
    // the slot could appear as a plain rectangle.
    EXPECT_FALSE(armature->slotImage("hand")->drawWithoutSprite());
}

// After a failed parse there are no children and no animations, the name falls back to that of the
// object, and further frames add no errors. A failed load reports under its own path.
TEST_F(ArmatureTest, BadFileIsLoggedOnceAndShowsNothing) {
    EXPECT_FALSE(armature->ParseData(R"({"bones": [{"name": "a", "parent": "b"}]})", "bad.json",
                                     Resolver()));
    Frames(3);
    EXPECT_EQ(log.Count(LogType::ERROR), 1u);
    EXPECT_TRUE(
        log.Contains(LogType::ERROR, "Armature bad.json: bone \"a\" names a missing parent \"b\""));
    EXPECT_TRUE(object->children().empty());
    EXPECT_TRUE(armature->animationNames().empty());
    EXPECT_EQ(armature->name(), "ArmObject");

    EXPECT_FALSE(armature->LoadData("/nonexistent/arm.json", Resolver()));
    EXPECT_TRUE(log.Contains(LogType::ERROR, "Armature /nonexistent/arm.json: cannot be read"));
    EXPECT_EQ(log.Count(LogType::ERROR), 2u);
}

// Replacing the data ends the running state and discards the old objects. The children are counted
// after one frame, when only the new bone may be left, and a lookup of a former slot gives null.
TEST_F(ArmatureTest, NewDataReplacesTheOldBonesAndSlots) {
    LoadArm();
    auto state = armature->Play("animtion_active", 0);
    std::string error;
    auto single = ArmatureData::Parse(R"({"bones": [{"name": "only"}]})", "single.json", error);
    armature->SetData(single, Resolver());
    EXPECT_FALSE(state->isPlaying());
    Frames(1);
    ASSERT_EQ(object->children().size(), 1u);
    EXPECT_EQ(object->children()[0]->name(), "only");
    EXPECT_EQ(armature->slotImage("hand"), nullptr);
}

// The test's handle keeps the state readable after the armature is destroyed, so holders elsewhere
// learn from isPlaying that nothing advances it any more. Only the state is read after the step,
// not the object or the armature.
TEST_F(ArmatureTest, DestroyedArmatureStopsItsState) {
    LoadArm();
    auto state = armature->Play("animtion_active", 0);
    Object::Destroy(object);
    Frames(1);
    EXPECT_FALSE(state->isPlaying());
}

}  // namespace
}  // namespace engine
