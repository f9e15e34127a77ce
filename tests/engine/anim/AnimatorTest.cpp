/*
 * Checks how an Animator turns controller text and frame time into states, poses and events. A
 * test builds an interface object carrying an EventLog and an Animator, sets triggers or bools or
 * calls Play, then steps the Application by sixtieths of a second, so expected times are mostly
 * frame counts over 60. A trigger waits for the next step, while Play acts inside the call. The
 * curve tests add child objects matching the clip's paths and read back what reached their
 * components. Tests that count log messages use LogCapture and start from a reset AnimatorLog.
 */
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorLog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationEvent.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "support/LogCapture.h"

namespace engine {
namespace {

// Located beside this source through __FILE__. The animator names its controller by this whole
// path in log messages, so the tests that match such text build it from the same constant.
const std::string kCellAsset =
    (std::filesystem::path(__FILE__).parent_path() / "data" / "animator_cell.json").string();

// Records the events it knows; "Unknown" is left to others.
class EventLog : public Component, public IAnimationEventReceiver {
public:
    // The return value tells the animator whether anybody took the event. Returning false for
    // "Unknown" is what lets a test reach the "no component handles" message although a receiver
    // is present.
    bool OnAnimationEvent(const AnimationEvent& event) override {
        if (event.functionName == "Unknown") {
            return false;
        }
        calls.push_back(event.functionName);
        last = event;
        // The call is recorded before the hook runs, because the hook may disable the animator or
        // send it to another state while the animator is still dispatching this event.
        if (then) {
            then(event);
        }
        return true;
    }

    std::vector<std::string> calls;
    // A copy of the newest handled event, so its parameters can be checked after the dispatch is
    // over.
    AnimationEvent last;
    // Optional hook run from inside the dispatch. When it is empty, events are recorded and change
    // nothing, whatever their function name says.
    std::function<void(const AnimationEvent&)> then;
};

using Calls = std::vector<std::string>;

// Shared ground for the animator tests: one application to step, one log capture, and helpers that
// create the animated object. The helpers return plain pointers that the tests never delete.
class AnimatorTest : public ::testing::Test {
protected:
    // Clears what AnimatorLog holds before the test. Messages expected exactly once would
    // otherwise depend on which tests ran earlier in the same process.
    void SetUp() override { AnimatorLog::Reset(); }

    // An interface object with an animator and an event log, playing the controller text.
    Animator* Make(const std::string& json, const std::string& fileName,
                   const std::string& name = "Cell") {
        GameObject* object = GameObject::Create<RectTransform>(name);
        // Points at the log of the object made last. A test that calls the helper twice can reach
        // only the second object's log through this member.
        events = object->AddComponent<EventLog>();
        Animator* animator = object->AddComponent<Animator>();
        EXPECT_TRUE(animator->ParseController(json, fileName));
        return animator;
    }
    Animator* MakeCell() {
        GameObject* object = GameObject::Create<RectTransform>("Cell");
        events = object->AddComponent<EventLog>();
        Animator* animator = object->AddComponent<Animator>();
        // Unlike Make, this reads the controller from disk, so the state names, triggers and clip
        // lengths the cell tests expect come from the JSON file and must change together with it.
        EXPECT_TRUE(animator->LoadController(kCellAsset));
        return animator;
    }
    // Advances by whole frames of 1/60 s: 30 calls make half a second, which is one pass of a 0.5
    // s clip.
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            app.Step(1.0 / 60);
        }
    }
    static Vector3 ScaleOf(const Animator* animator) { return animator->transform().localScale(); }

    Application app;
    LogCapture log;
    EventLog* events = nullptr;
};

// Setting a trigger only marks it: the state, and with it the reported clip length, stays that of
// Hidden until a step evaluates the transitions. The step that takes the transition also clears
// the trigger and spends its time in the new state, so after one frame Appear stands at (1/60) /
// 0.5, about 0.033, and not at 0.
TEST_F(AnimatorTest, TriggerTakesEffectAtTheNextStepAndIsConsumed) {
    Animator* cell = MakeCell();
    EXPECT_EQ(cell->GetCurrentStateName(), "Hidden");
    EXPECT_EQ(ScaleOf(cell), (Vector3{0, 0, 1})) << "the default state shows its first frame";
    cell->SetTrigger("SHOW");
    EXPECT_TRUE(cell->GetTrigger("SHOW"));
    EXPECT_EQ(cell->GetCurrentStateName(), "Hidden");
    EXPECT_FLOAT_EQ(cell->GetCurrentClipLength(), 0.1f) << "still the state being left";
    Frames(1);
    EXPECT_TRUE(cell->IsInState(0, "Appear"));
    EXPECT_FLOAT_EQ(cell->GetCurrentClipLength(), 0.5f);
    EXPECT_FALSE(cell->GetTrigger("SHOW"));
    EXPECT_NEAR(cell->GetNormalizedTime(), (1.0 / 60) / 0.5, 1e-5)
        << "the entered state already ran the frame's time";
}

// A trigger is cleared by the transition that uses it, not by the passing of frames. State A has
// no transition on SHOW, so the trigger is still set after five steps.
TEST_F(AnimatorTest, TriggerWithoutTransitionWaitsUntilAStateUsesIt) {
    Animator* animator = Make(R"({
        "parameters": [{"name": "GO", "type": "trigger"}, {"name": "SHOW", "type": "trigger"}],
        "layers": [{"name": "Base", "states": [
            {"name": "A", "transitions": [{"to": "B", "conditions": [{"parameter": "GO"}]}]},
            {"name": "B", "transitions": [{"to": "C", "conditions": [{"parameter": "SHOW"}]}]},
            {"name": "C"}]}]})",
                              "waiting.json");
    animator->SetTrigger("SHOW");
    Frames(5);
    EXPECT_EQ(animator->GetCurrentStateName(), "A");
    EXPECT_TRUE(animator->GetTrigger("SHOW"));
    // SHOW has to be withdrawn here. If it were still set, the step that reaches B would go
    // straight on to C, as the second half of the test demonstrates.
    animator->ResetTrigger("SHOW");
    animator->SetTrigger("GO");
    Frames(1);
    EXPECT_EQ(animator->GetCurrentStateName(), "B");

    animator->Play("A");
    animator->SetTrigger("SHOW");
    animator->SetTrigger("GO");
    // One step follows a chain of transitions: GO leads from A to B, then SHOW leads from B to C,
    // and each trigger is consumed by its own transition.
    Frames(1);
    EXPECT_EQ(animator->GetCurrentStateName(), "C") << "both waiting triggers fire in turn";
    EXPECT_FALSE(animator->GetTrigger("SHOW"));
    EXPECT_FALSE(animator->GetTrigger("GO"));
}

// Setting a name the controller does not declare must not create it, so reading it back gives
// false. The second call with the same name adds no further warning.
TEST_F(AnimatorTest, UndeclaredTriggerIsLoggedOnceAndIgnored) {
    Animator* animator = MakeCell();
    animator->SetTrigger("MOVE_RIGHT");
    animator->SetTrigger("MOVE_RIGHT");
    EXPECT_FALSE(animator->GetTrigger("MOVE_RIGHT"));
    EXPECT_EQ(log.Count(LogType::WARNING, "Animator " + kCellAsset + ": no trigger \"MOVE_RIGHT\""),
              1u);
}

// The transition is taken from Hidden, from Idle and from Reversed itself.
TEST_F(AnimatorTest, AnyStateTransitionFiresFromEveryStateAndRestartsItsTarget) {
    Animator* cell = MakeCell();
    cell->SetTrigger("REVERSED");
    Frames(1);
    EXPECT_EQ(cell->GetCurrentStateName(), "Reversed");
    Frames(10);
    // Firing into the state that is already current starts it over. Twelve frames have run since
    // it was first entered, so without the restart the time would read 0.2 / 0.4 = 0.5 where the
    // check wants one frame's worth, about 0.042.
    cell->SetTrigger("REVERSED");
    Frames(1);
    EXPECT_NEAR(cell->GetNormalizedTime(), (1.0 / 60) / 0.4, 1e-5);

    cell->Play("Hidden");
    cell->SetTrigger("VISIBLE");
    Frames(1);
    EXPECT_EQ(cell->GetCurrentStateName(), "Idle");
    cell->SetTrigger("REVERSED");
    Frames(1);
    EXPECT_EQ(cell->GetCurrentStateName(), "Reversed");
}

// Appear lasts 0.5 s. After 29 frames (0.483 s) it is still running. After 31 frames (0.517 s) it
// has been left, and the 0.017 s beyond its end belong to Idle, whose clip lasts 2 s, giving a
// normalized time near 0.008. Dropping the remainder would make chained clips drift behind real
// time.
TEST_F(AnimatorTest, ExitTimeLeavesWhenTheClipEndsAndCarriesTheRestOfTheFrame) {
    Animator* cell = MakeCell();
    cell->SetTrigger("SHOW");
    Frames(29);
    EXPECT_EQ(cell->GetCurrentStateName(), "Appear");
    EXPECT_TRUE(events->calls.empty());
    Frames(2);
    EXPECT_EQ(cell->GetCurrentStateName(), "Idle");
    EXPECT_NEAR(cell->GetNormalizedTime(), (31.0 / 60 - 0.5) / 2, 1e-4);
    // The log has no hook in this test, so the event is merely recorded and the animator goes on
    // to Idle in spite of the event's name.
    EXPECT_EQ(events->calls, (Calls{"DisableAnimator"})) << "the event at the clip's end fired";
    EXPECT_EQ(ScaleOf(cell), (Vector3{1, 1, 1})) << "Idle keeps the scale Appear left";
}

// An exit time below 1 on a looping clip recurs in each pass, at 0.25, 1.25, 2.25 and so on. A
// condition that becomes true between two marks waits for the next one and does not fire late for
// the mark already passed.
TEST_F(AnimatorTest, LoopingStateLeavesOnlyAtItsExitMarkOfAPass) {
    Animator* animator = Make(R"({
        "parameters": [{"name": "Done", "type": "bool"}],
        "clips": [{"name": "Spin", "length": 1, "loop": true}],
        "layers": [{"name": "Base", "states": [
            {"name": "Spin", "clip": "Spin", "transitions": [{"to": "Stop", "exitTime": 0.25,
                "conditions": [{"parameter": "Done", "value": true}]}]},
            {"name": "Stop"}]}]})",
                              "loop.json");
    Frames(90);
    EXPECT_EQ(animator->GetCurrentStateName(), "Spin");
    EXPECT_NEAR(animator->GetNormalizedTime(), 1.5, 1e-4) << "the whole part counts passes";
    // Set at 1.5, after the mark at 1.25. Forty more frames reach 2.17, just short of the next
    // mark, and another ten reach 2.33.
    animator->SetBool("Done", true);
    Frames(40);
    EXPECT_EQ(animator->GetCurrentStateName(), "Spin") << "the mark of this pass is at 2.25";
    Frames(10);
    EXPECT_EQ(animator->GetCurrentStateName(), "Stop");
    // Stop has no clip, and its normalized time then runs like that of a clip one second long: the
    // 0.083 s left after the mark read as 0.083.
    EXPECT_NEAR(animator->GetNormalizedTime(), 140.0 / 60 - 2.25, 1e-4);
}

// Play does not wait for a step. Its third argument is a normalized start time, so 0.5 means
// halfway through the clip whatever its length.
TEST_F(AnimatorTest, PlayJumpsAtOnceAndUnknownStatesChangeNothing) {
    Animator* cell = MakeCell();
    EXPECT_TRUE(cell->Play("Reversed", 0, 0.5f));
    EXPECT_EQ(cell->GetCurrentStateName(), "Reversed");
    EXPECT_FLOAT_EQ(cell->GetNormalizedTime(), 0.5f);
    EXPECT_FLOAT_EQ(ScaleOf(cell).x, 0.5f) << "the jump shows its frame at once";

    // A refused jump returns false, logs an error and leaves the state and its time untouched. The
    // cell has one layer, so index 1 is already out of range.
    EXPECT_FALSE(cell->Play("Nope"));
    EXPECT_FALSE(cell->Play("Idle", 1));
    EXPECT_EQ(cell->GetCurrentStateName(), "Reversed");
    EXPECT_FLOAT_EQ(cell->GetNormalizedTime(), 0.5f);
    EXPECT_TRUE(log.Contains(
        LogType::ERROR, "Animator " + kCellAsset + ": no state \"Nope\" in layer \"Base Layer\""));
    EXPECT_TRUE(
        log.Contains(LogType::ERROR, "Animator " + kCellAsset + ": no layer 1 to play \"Idle\""));
}

// The reported length is the clip's length divided by the state's speed: a 1 s clip at speed 2
// lasts 0.5 s. The layers advance independently, so the same half second completes Fast (1.0) but
// covers only a sixth of Slow (0.5 / 3).
TEST_F(AnimatorTest, ClipLengthIsPerLayerAndFollowsTheStateSpeed) {
    Animator* animator = Make(R"({
        "clips": [{"name": "One", "length": 1}, {"name": "Three", "length": 3}],
        "layers": [
            {"name": "Body", "states": [{"name": "Fast", "clip": "One", "speed": 2}]},
            {"name": "Face", "states": [{"name": "Slow", "clip": "Three"}, {"name": "Empty"}]}]})",
                              "layers.json");
    EXPECT_EQ(animator->layerCount(), 2);
    EXPECT_FLOAT_EQ(animator->GetCurrentClipLength(0), 0.5f);
    EXPECT_FLOAT_EQ(animator->GetCurrentClipLength(1), 3.0f);
    EXPECT_EQ(animator->GetCurrentStateName(1), "Slow");
    Frames(30);
    EXPECT_NEAR(animator->GetNormalizedTime(0), 1.0, 1e-4);
    EXPECT_NEAR(animator->GetNormalizedTime(1), 0.5 / 3, 1e-4);
    // A state without a clip reports length 0, and so does a layer that does not exist, whose
    // state name is empty. Neither query needs a range check by the caller.
    animator->Play("Empty", 1);
    EXPECT_FLOAT_EQ(animator->GetCurrentClipLength(1), 0.0f);
    EXPECT_FLOAT_EQ(animator->GetCurrentClipLength(2), 0.0f);
    EXPECT_EQ(animator->GetCurrentStateName(2), "");
}

// Fixture with one clip that drives each property under test, each on an object chosen to show
// where the value must go.
class AnimatorCurveTest : public AnimatorTest {
protected:
    void SetUp() override {
        animator = Make(R"({
            "clips": [{"name": "Move", "length": 1, "curves": [
                {"path": "Icon", "property": "position.x",
                 "keys": [{"time": 0, "value": 0}, {"time": 1, "value": 100}]},
                {"path": "Icon", "property": "position.y",
                 "keys": [{"time": 0, "value": 0, "ease": "step"}, {"time": 0.5, "value": 100}]},
                {"path": "Icon", "property": "scale.x",
                 "keys": [{"time": 0, "value": 0, "ease": "easeInOut"}, {"time": 1, "value": 1}]},
                {"path": "Icon", "property": "scale.y", "keys": [{"time": 0.5, "value": 2}]},
                {"path": "Icon", "property": "rotation",
                 "keys": [{"time": 0, "value": 0}, {"time": 1, "value": 90}]},
                {"path": "Icon", "property": "alpha",
                 "keys": [{"time": 0, "value": 0}, {"time": 1, "value": 1}]},
                {"path": "Icon", "property": "sprite",
                 "keys": [{"time": 0, "value": "a"}, {"time": 0.5, "value": "b"},
                          {"time": 0.9, "value": null}]},
                {"path": "Icon/Glow", "property": "active",
                 "keys": [{"time": 0, "value": false}, {"time": 0.5, "value": true}]},
                {"path": "Group", "property": "alpha",
                 "keys": [{"time": 0, "value": 1}, {"time": 1, "value": 0}]},
                {"path": "Plain", "property": "position.x",
                 "keys": [{"time": 0, "value": 10}, {"time": 1, "value": 20}]}]}],
            "layers": [{"name": "Base", "states": [{"name": "Move", "clip": "Move"}]}]})",
                        "curves.json");
        // The children are created after the controller was parsed, so a curve's path has to find
        // its object when a pose is applied, not while the text is read. Paths are child names
        // joined by slashes, starting below the animator's own object.
        GameObject* cell = animator->gameObject();
        GameObject* icon = GameObject::Create<RectTransform>("Icon", cell);
        image = icon->AddComponent<Image>();
        glow = GameObject::Create<RectTransform>("Glow", icon);
        GameObject* groupObject = GameObject::Create<RectTransform>("Group", cell);
        group = groupObject->AddComponent<CanvasGroup>();
        // Group carries both a canvas group and an image, so an alpha curve has two possible
        // targets and the test can tell which one it picks.
        groupImage = groupObject->AddComponent<Image>();
        // Made without a RectTransform. Here position.x must reach the local position, while on
        // the interface objects it reaches the anchored position.
        plain = GameObject::Create("Plain", cell);
        animator->SetSpriteResolver([this](const std::string& name) -> std::shared_ptr<Sprite> {
            // Counts the requests for each name. The curve test uses the counts to show that
            // repeated poses do not resolve a sprite again.
            ++resolved[name];
            return Sprite::Create(std::make_shared<Texture>(name, 2, 2), PixelRect{0, 0, 2, 2},
                                  {0.5f, 0.5f}, name);
        });
    }

    // The cast holds because Icon is created with a RectTransform as its transform.
    RectTransform& IconRect() const { return static_cast<RectTransform&>(image->transform()); }

    Animator* animator = nullptr;
    Image* image = nullptr;
    GameObject* glow = nullptr;
    CanvasGroup* group = nullptr;
    Image* groupImage = nullptr;
    GameObject* plain = nullptr;
    std::map<std::string, int> resolved;
};

// One row of expected values at a normalized time. The clip is 1 s long, so the time also reads as
// seconds. A null sprite means the image must have none.
struct CurveSample {
    float time;
    float x, y, scaleX, rotation, alpha, groupAlpha, plainX;
    bool glowActive;
    const char* sprite;
};

TEST_F(AnimatorCurveTest, EveryPropertyTakesItsValueAtChosenTimes) {
    // The scaleX column follows a cubic ease: 4 * 0.25^3 = 0.0625 on the way in and 1 - 4 * 0.25^3
    // = 0.9375 on the way out. Linear curves give the plain fraction, such as 22.5 of 90 degrees
    // at 0.25. The stepped y stays 0 until its key at 0.5. At 0.95 the sprite's null key from 0.9
    // already rules.
    const CurveSample samples[] = {
        {0.0f, 0, 0, 0, 0, 0, 1, 10, false, "a"},
        {0.25f, 25, 0, 0.0625f, 22.5f, 0.25f, 0.75f, 12.5f, false, "a"},
        {0.5f, 50, 100, 0.5f, 45, 0.5f, 0.5f, 15, true, "b"},
        {0.75f, 75, 100, 0.9375f, 67.5f, 0.75f, 0.25f, 17.5f, true, "b"},
        {0.95f, 95, 100, 0.9995f, 85.5f, 0.95f, 0.05f, 19.5f, true, nullptr},
        {1.0f, 100, 100, 1, 90, 1, 0, 20, true, nullptr},
    };
    for (const CurveSample& s : samples) {
        SCOPED_TRACE(s.time);
        ASSERT_TRUE(animator->Play("Move", 0, s.time));
        EXPECT_NEAR(IconRect().anchoredPosition().x, s.x, 1e-3);
        EXPECT_NEAR(IconRect().anchoredPosition().y, s.y, 1e-3) << "step keys hold until the next";
        EXPECT_NEAR(IconRect().localScale().x, s.scaleX, 1e-4) << "eased in and out";
        EXPECT_FLOAT_EQ(IconRect().localScale().y, 2) << "a single key holds everywhere";
        EXPECT_NEAR(IconRect().localRotation(), s.rotation, 1e-3);
        EXPECT_NEAR(image->color().a, s.alpha, 1e-4);
        EXPECT_NEAR(group->alpha(), s.groupAlpha, 1e-4) << "a canvas group takes the alpha";
        EXPECT_FLOAT_EQ(groupImage->color().a, 1) << "and its graphic keeps its colour";
        EXPECT_NEAR(plain->transform().localPosition().x, s.plainX, 1e-3);
        EXPECT_EQ(glow->activeSelf(), s.glowActive);
        if (s.sprite) {
            ASSERT_TRUE(image->sprite());
            EXPECT_EQ(image->sprite()->name(), s.sprite);
        } else {
            EXPECT_FALSE(image->sprite()) << "a null key clears the sprite";
        }
    }
    // Six poses were shown, yet each name was asked for once. The null key asks for nothing, so no
    // third entry appears in the map.
    EXPECT_EQ(resolved, (std::map<std::string, int>{{"a", 1}, {"b", 1}}))
        << "each sprite name is resolved once";
}

// Ninety frames are 1.5 s of a 1 s clip that does not loop, so the curves must stop at their last
// keys and not extrapolate or wrap round.
TEST_F(AnimatorCurveTest, FramesAdvanceTheCurvesAndHoldTheLastFrame) {
    Frames(30);
    EXPECT_NEAR(IconRect().anchoredPosition().x, 50, 0.01);
    EXPECT_TRUE(glow->activeSelf());
    Frames(60);
    EXPECT_FLOAT_EQ(IconRect().anchoredPosition().x, 100);
    EXPECT_FLOAT_EQ(IconRect().localRotation(), 90);
}

// An empty path addresses the animator's own object. A name the resolver cannot supply differs
// from a null key: it keeps the sprite the image had, and ten frames of trying produce one error.
TEST_F(AnimatorTest, SpriteNameWithoutSpriteIsLoggedOnceAndLeavesTheImage) {
    Animator* animator = Make(R"({
        "clips": [{"name": "Blink", "length": 1, "curves": [
            {"path": "", "property": "sprite", "keys": [{"time": 0, "value": "missing"}]}]}],
        "layers": [{"name": "Base", "states": [{"name": "Blink", "clip": "Blink"}]}]})",
                              "sprites.json");
    Image* image = animator->gameObject()->AddComponent<Image>();
    auto authored = Sprite::Create(std::make_shared<Texture>("authored", 2, 2));
    image->SetSprite(authored);
    animator->SetSpriteResolver([](const std::string&) { return nullptr; });
    Frames(10);
    EXPECT_EQ(image->sprite(), authored);
    EXPECT_EQ(log.Count(LogType::ERROR, "Animator sprites.json: no sprite \"missing\""), 1u);
}

// The events are listed out of time order on purpose. They must fire as A, B, C by time, not as C,
// A, B by position in the file.
const char* const kEventsController = R"({
    "clips": [{"name": "Twinkle", "length": 0.5, "loop": true, "events": [
        {"time": 0.4, "function": "C"},
        {"time": 0.1, "function": "A"},
        {"time": 0.2, "function": "B", "string": "star", "int": 3, "float": 0.5}]}],
    "layers": [{"name": "Base", "states": [{"name": "Twinkle", "clip": "Twinkle"}]}]})";

TEST_F(AnimatorTest, EventsFireOnceInOrderAcrossLoopWrapsAndLongFrames) {
    Make(kEventsController, "events.json");
    Frames(45);
    EXPECT_EQ(events->calls, (Calls{"A", "B", "C", "A", "B"}));
    EXPECT_EQ(events->last.functionName, "B");
    EXPECT_EQ(events->last.stringParameter, "star");
    EXPECT_EQ(events->last.intParameter, 3);
    EXPECT_FLOAT_EQ(events->last.floatParameter, 0.5f);
    // The event carries its time within the clip, 0.2, although it fired in the second pass, 0.7 s
    // after the start.
    EXPECT_FLOAT_EQ(events->last.time, 0.2f);
    events->calls.clear();
    app.Step(1.0);
    EXPECT_EQ(events->calls, (Calls{"C", "A", "B", "C", "A", "B"}))
        << "a long frame passes the clip twice and fires every event it passed";
}

// Both animators use the same file name and pass the 0.25 s clip four times in a second, so eight
// unhandled events have to share one message.
TEST_F(AnimatorTest, UnhandledEventIsLoggedOncePerFileAndFunction) {
    const char* controller = R"({
        "clips": [{"name": "Wave", "length": 0.25, "loop": true,
                   "events": [{"time": 0.1, "function": "Unknown"}]}],
        "layers": [{"name": "Base", "states": [{"name": "Wave", "clip": "Wave"}]}]})";
    Make(controller, "unhandled.json", "First");
    Make(controller, "unhandled.json", "Second");
    Frames(60);
    EXPECT_EQ(log.Count(LogType::ERROR,
                        "Animator unhandled.json: no component handles the "
                        "animation event \"Unknown\""),
              1u);
}

// A disabled animator neither advances nor evaluates transitions, but it still accepts triggers.
// The one set meanwhile is used in the first step after it is enabled again.
TEST_F(AnimatorTest, DisabledAnimatorStandsStillButKeepsItsTriggers) {
    Animator* cell = MakeCell();
    Frames(3);
    const float before = cell->GetNormalizedTime();
    cell->SetEnabled(false);
    cell->SetTrigger("SHOW");
    Frames(10);
    EXPECT_EQ(cell->GetCurrentStateName(), "Hidden");
    EXPECT_FLOAT_EQ(cell->GetNormalizedTime(), before);
    EXPECT_TRUE(cell->GetTrigger("SHOW"));
    cell->SetEnabled(true);
    Frames(1);
    EXPECT_EQ(cell->GetCurrentStateName(), "Appear");
}

// At the end of the clip the order is final pose, event, exit transition. A handler that disables
// the animator therefore prevents the transition, yet the object shows the finished clip and not
// the frame before it.
TEST_F(AnimatorTest, EventHandlerThatStopsTheAnimatorLeavesTheClipsLastFrame) {
    Animator* cell = MakeCell();
    events->then = [cell](const AnimationEvent&) { cell->SetEnabled(false); };
    cell->SetTrigger("SHOW");
    Frames(40);
    EXPECT_EQ(events->calls, (Calls{"DisableAnimator"}));
    EXPECT_FALSE(cell->enabled());
    EXPECT_EQ(cell->GetCurrentStateName(), "Appear") << "stopped before the exit transition";
    EXPECT_EQ(ScaleOf(cell), (Vector3{1, 1, 1}));
}

// When the handler calls Play, the exit to Idle must not override that choice. The new state also
// receives none of the running frame's time: it stands at 0 and begins to advance with the next
// step.
TEST_F(AnimatorTest, EventHandlerThatJumpsElsewhereWinsOverTheExitTransition) {
    Animator* cell = MakeCell();
    events->then = [cell](const AnimationEvent&) { cell->Play("Reversed"); };
    cell->SetTrigger("SHOW");
    Frames(30);
    EXPECT_EQ(events->calls, (Calls{"DisableAnimator"}));
    EXPECT_EQ(cell->GetCurrentStateName(), "Reversed");
    EXPECT_FLOAT_EQ(cell->GetNormalizedTime(), 0.0f);
    EXPECT_EQ(ScaleOf(cell), (Vector3{1, 1, 1}));
    Frames(1);
    EXPECT_NEAR(cell->GetNormalizedTime(), (1.0 / 60) / 0.4, 1e-5);
}

// A controller that fails to parse leaves the animator without one: no pose is written, the scale
// set beforehand survives, and the state name is empty. The second object repeats the failure
// under the same file name, which must not repeat the message.
TEST_F(AnimatorTest, UnusableControllerIsLoggedOnceAndLeavesTheObjectAsItIs) {
    for (const char* name : {"First", "Second"}) {
        GameObject* object = GameObject::Create<RectTransform>(name);
        object->transform().SetLocalScale({2, 2, 1});
        Animator* animator = object->AddComponent<Animator>();
        EXPECT_FALSE(animator->ParseController(
            R"({"clips": [], "layers": [{"name": "Base", "states": [
                {"name": "Show", "clip": "Appear"}]}]})",
            "broken.json"));
        EXPECT_FALSE(animator->controller());
        Frames(2);
        EXPECT_EQ(object->transform().localScale(), (Vector3{2, 2, 1}));
        EXPECT_EQ(animator->GetCurrentStateName(), "");
    }
    EXPECT_EQ(log.Count(LogType::ERROR,
                        "Animator broken.json: state \"Show\" of layer \"Base\" "
                        "names the missing clip \"Appear\""),
              1u);
}

// With the time scale at 0, steps still pass unscaled time. Fifteen of them give 0.25 s, half of
// the 0.5 s clip, while the ordinary animator stays at 0.
TEST_F(AnimatorTest, UnscaledAnimatorRunsWhileGameTimeStands) {
    Animator* scaled = Make(kEventsController, "scaled.json", "Scaled");
    Animator* unscaled = Make(kEventsController, "unscaled.json", "Unscaled");
    unscaled->SetUpdateUnscaled(true);
    Time::SetTimeScale(0);
    Frames(15);
    // The scale is set through a static call and is not a property of these animators, so the test
    // puts it back to 1 itself.
    Time::SetTimeScale(1);
    EXPECT_FLOAT_EQ(scaled->GetNormalizedTime(), 0.0f);
    EXPECT_NEAR(unscaled->GetNormalizedTime(), 0.5, 1e-4);
}

}  // namespace
}  // namespace engine
