/*
 * Checks how pointer input becomes events on interface elements. InputPump feeds presses, moves
 * and releases to the application, the EventSystem picks a target under the pointer, and the
 * probes on the targets append what they hear to one shared list. Comparing that list checks the
 * receiver, the kind and the order of the events together. Other tests query the EventSystem
 * directly for the target at a point or for a pointer over the interface.
 */
#include "engine/ui/EventSystem.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventHandlers.h"
#include "tests/support/InputPump.h"
#include "tests/support/UiTargets.h"

namespace engine {
namespace {

using Calls = std::vector<std::string>;

// Records every pointer event it hears as "name:event"; a test may add an action to an event.
class Probe : public Component,
              public IPointerDownHandler,
              public IPointerUpHandler,
              public IPointerClickHandler,
              public IBeginDragHandler,
              public IDragHandler,
              public IEndDragHandler {
public:
    // The list is not owned. Probes share it, so the order of events across different objects is
    // kept.
    Probe(std::string tag, Calls* calls) : tag_(std::move(tag)), calls_(calls) {}

    std::function<void()> onDown;
    std::function<void()> onClick;

    void OnPointerDown(PointerEventData&) override {
        // Recording comes first because the action may destroy this probe, after which its members
        // must not be touched.
        Record("down");
        Run(onDown);
    }
    void OnPointerUp(PointerEventData&) override { Record("up"); }
    void OnPointerClick(PointerEventData&) override {
        Record("click");
        Run(onClick);
    }
    void OnBeginDrag(PointerEventData&) override { Record("begin"); }
    void OnDrag(PointerEventData&) override { Record("drag"); }
    void OnEndDrag(PointerEventData&) override { Record("end"); }

private:
    void Record(const std::string& event) { calls_->push_back(tag_ + ":" + event); }
    // The action may destroy this probe, and the action with it: it runs from a copy.
    static void Run(const std::function<void()>& action) {
        // An empty function tests false, so a probe without an action only records.
        if (auto copy = action) {
            copy();
        }
    }

    std::string tag_;
    Calls* calls_;
};

// Hears clicks only, so that a press that moves stays a press.
class ClickProbe : public Component, public IPointerClickHandler {
public:
    ClickProbe(std::string tag, Calls* calls) : tag_(std::move(tag)), calls_(calls) {}
    void OnPointerClick(PointerEventData&) override { calls_->push_back(tag_ + ":click"); }

private:
    std::string tag_;
    Calls* calls_;
};

class EventSystemTest : public ::testing::Test {
protected:
    EventSystemTest() { GameObject::Create("EventSystem")->AddComponent<EventSystem>(); }

    // The object's name becomes the tag, so expected entries read as the names given to the boxes.
    Probe* AddProbe(GameObject* object) {
        return object->AddComponent<Probe>(object->name(), &calls);
    }

    Application app;
    InputPump input{app};
    UiTargets ui;
    Calls calls;
};

// Back lies under all four taps but hears only the last. At 160 both Below and Above are hit and
// the later sibling wins; at 110 Overlay wins over Below by its sorting order of 5; at 130 Above
// has not begun and Overlay has ended, which leaves Below.
TEST_F(EventSystemTest, TheLastDrawnTargetWins) {
    AddProbe(ui.Box("Below", {100, 100, 200, 200}));
    AddProbe(ui.Box("Above", {150, 150, 200, 200}));
    GameObject* overlayCanvas = GameObject::Create<RectTransform>("Overlay");
    overlayCanvas->AddComponent<Canvas>()->SetSortingOrder(5);
    AddProbe(ui.Box("Overlay", {0, 0, 120, 120}, overlayCanvas));
    // Enabled later but drawn first: sorting order, not creation, decides.
    GameObject* backCanvas = GameObject::Create<RectTransform>("Back");
    backCanvas->AddComponent<Canvas>()->SetSortingOrder(-1);
    AddProbe(ui.Box("Back", {0, 0, 2048, 1536}, backCanvas));

    input.Tap({160, 160});
    input.Tap({110, 110});
    input.Tap({130, 130});
    input.Tap({1000, 1000});
    EXPECT_EQ(calls, (Calls{"Above:down", "Above:up", "Above:click",        //
                            "Overlay:down", "Overlay:up", "Overlay:click",  //
                            "Below:down", "Below:up", "Below:click",        //
                            "Back:down", "Back:up", "Back:click"}));
    EXPECT_EQ(EventSystem::RaycastAll({160, 160})->name(), "Above");
    // The point is left of the screen and outside every box, so there is no target.
    EXPECT_EQ(EventSystem::current()->RaycastAll({-5, 10}), nullptr);
}

// The threshold itself still counts as a click: a distance of 10 clicks and 11 drags. Crossing it
// sends begin and the first drag in the same move, the next move sends only drag, and the release
// sends up before end, with no click.
TEST_F(EventSystemTest, APressThatMovesMoreThanTheThresholdDrags) {
    AddProbe(ui.Box("Box", {0, 0, 500, 500}));
    struct Case {
        float distance;
        Calls expected;
    };
    const Case cases[] = {
        {10, {"Box:down", "Box:up", "Box:click"}},
        {11, {"Box:down", "Box:begin", "Box:drag", "Box:drag", "Box:up", "Box:end"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        calls.clear();
        // The distance counts from the press, in any direction.
        input.Down({200, 200});
        input.Move({200 + c.distance, 200});
        // This point is again c.distance from the press but about 1.41 times as far from the
        // previous point. With 10 that step is 14.1, so measuring from the last position would
        // wrongly start a drag.
        input.Move({200, 200 - c.distance});
        input.Up({200, 200 - c.distance});
        EXPECT_EQ(calls, c.expected);
    }
}

// Up goes to the object that was pressed, wherever the release lands. A click also needs the
// release to be over that object, so B hears nothing.
TEST_F(EventSystemTest, ReleaseOverAnotherObjectDoesNotClick) {
    AddProbe(ui.Box("A", {0, 0, 100, 100}));
    AddProbe(ui.Box("B", {500, 0, 100, 100}));
    ui.Box("Plain", {1000, 0, 100, 100});
    input.Down({50, 50});
    // The release comes without a move before it, so no drag begins although the pointer is 500
    // away.
    input.Up({550, 50});
    input.Down({50, 50});
    input.Up({1050, 50});
    // A release over an empty spot, away from every target.
    input.Down({50, 50});
    input.Up({50, 1000});
    EXPECT_EQ(calls, (Calls{"A:down", "A:up", "A:down", "A:up", "A:down", "A:up"}));
}

// The pointer travels 240 along each axis, far beyond the drag threshold. With nothing to receive
// a drag the press stays a click, as long as it ends on the same box.
TEST_F(EventSystemTest, MovingWithoutADragHandlerStillClicks) {
    ui.Box("Button", {0, 0, 300, 300})->AddComponent<ClickProbe>("Button", &calls);
    input.Drag({10, 10}, {250, 250}, 3);
    EXPECT_EQ(calls, Calls{"Button:click"});
}

TEST_F(EventSystemTest, PassThroughTargetsAreSkipped) {
    AddProbe(ui.Box("Below", {0, 0, 100, 100}));
    GameObject* cover = ui.Box("Cover", {0, 0, 100, 100});
    AddProbe(cover);
    // Two separate ways to let the pointer through: the graphic stops being a target, or a group
    // on the object stops blocking. The cover has its own probe, so a hit on it would show in the
    // list.
    const std::function<void(bool)> passThrough[] = {
        [&](bool on) { cover->GetComponent<Graphic>()->SetRaycastTarget(!on); },
        [&](bool on) {
            auto* group = cover->GetComponent<CanvasGroup>();
            // The group is added on the first call and reused by the second, which turns blocking
            // back on.
            group = group ? group : cover->AddComponent<CanvasGroup>();
            group->SetBlocksRaycasts(!on);
        },
    };
    for (const auto& setPassThrough : passThrough) {
        calls.clear();
        setPassThrough(true);
        input.Tap({50, 50});
        EXPECT_EQ(calls, (Calls{"Below:down", "Below:up", "Below:click"}));
        // Undone before the next case, so that each way is tested alone.
        setPassThrough(false);
    }
}

// The tap hits Icon, which has no handler. The search up the parents is made for each kind of
// event, so a click can stop at a nearer object than the down before it.
TEST_F(EventSystemTest, EventsBubbleToTheNearestHandler) {
    GameObject* outer = ui.Box("Outer", {0, 0, 400, 400});
    AddProbe(outer);
    GameObject* inner = ui.Box("Inner", {0, 0, 300, 300}, outer);
    inner->AddComponent<ClickProbe>("Inner", &calls);
    ui.Box("Icon", {10, 10, 50, 50}, inner);

    input.Tap({30, 30});
    // Down and up have no handler on the inner box and go on to the outer one.
    EXPECT_EQ(calls, (Calls{"Outer:down", "Outer:up", "Inner:click"}));
}

TEST_F(EventSystemTest, AHandlerMayDestroyWhatItIsOn) {
    GameObject* box = ui.Box("Box", {0, 0, 100, 100});
    Probe* probe = AddProbe(box);
    // With the pressed object gone, the release that follows has nowhere to go: neither up nor
    // click is recorded.
    probe->onDown = [box] { box->DestroyNow(); };
    input.Tap({50, 50});
    EXPECT_EQ(calls, Calls{"Box:down"});

    GameObject* next = ui.Box("Next", {0, 0, 100, 100});
    // This click destroys the EventSystem itself while it is still handling the frame's input.
    AddProbe(next)->onClick = [] { EventSystem::current()->gameObject()->DestroyNow(); };
    input.Down({50, 50});
    // Fed directly so that both events wait for the same frame. The release clicks and destroys
    // the system, and the press queued behind it must not be delivered.
    Input::Feed(InputEvent::Pointer(InputEvent::Type::POINTER_UP, 0, {50, 50}));
    Input::Feed(InputEvent::Pointer(InputEvent::Type::POINTER_DOWN, 0, {50, 50}));
    input.Frame();
    // The list was not cleared, so it still opens with the entry of the first half.
    EXPECT_EQ(calls, (Calls{"Box:down", "Next:down", "Next:up", "Next:click"}));
    EXPECT_EQ(EventSystem::current(), nullptr);
}

// Pointer 1 drags A while pointer 2 presses and clicks B. Neither the drag nor the release of one
// changes the press of the other.
TEST_F(EventSystemTest, PointersAreTrackedApart) {
    AddProbe(ui.Box("A", {0, 0, 100, 100}));
    AddProbe(ui.Box("B", {500, 0, 100, 100}));
    input.Down({50, 50}, 1);
    input.Down({550, 50}, 2);
    input.Move({50, 300}, 1);
    input.Up({550, 50}, 2);
    input.Up({50, 300}, 1);
    // The mouse event the system makes of a touch is the same touch again.
    InputEvent copy = InputEvent::Pointer(InputEvent::Type::POINTER_DOWN, 0, {550, 50});
    // Without this mark the copy would be a new press on B and add a second down to the list.
    copy.fromTouch = true;
    Input::Feed(copy);
    input.Frame();
    EXPECT_EQ(calls,
              (Calls{"A:down", "B:down", "A:begin", "A:drag", "B:up", "B:click", "A:up", "A:end"}));
}

TEST_F(EventSystemTest, PointerOverUI) {
    ui.Box("Box", {0, 0, 100, 100});
    EXPECT_FALSE(EventSystem::IsPointerOverUI()) << "no mouse seen yet";
    input.Move({50, 50});
    EXPECT_TRUE(EventSystem::IsPointerOverUI());
    input.Move({500, 500});
    EXPECT_FALSE(EventSystem::IsPointerOverUI());
    // The mouse was last seen at 500, off the box, so the finger alone makes the answer true.
    input.Down({20, 20}, 1);
    EXPECT_TRUE(EventSystem::IsPointerOverUI()) << "a finger on the box";
    input.Up({20, 20}, 1);
    input.Down({700, 700}, 1);
    EXPECT_FALSE(EventSystem::IsPointerOverUI()) << "a finger away from the interface";
}

}  // namespace
}  // namespace engine
