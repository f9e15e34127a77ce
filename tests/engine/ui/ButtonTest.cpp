/*
 * Checks how buttons and toggles react to taps and direct calls, and how their look follows their
 * state. The fixture builds an application, simulated input and one red button, and listeners
 * append to a shared list that shows which ran and in what order. Interactability comes both from
 * the control itself and from a CanvasGroup above it, and losing it blocks clicks and tints the
 * graphic.
 */
#include "engine/ui/Button.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Toggle.h"
#include "tests/support/InputPump.h"
#include "tests/support/UiTargets.h"

namespace engine {
namespace {

using Calls = std::vector<std::string>;

constexpr Color kRed{1, 0, 0, 1};

class ButtonTest : public ::testing::Test {
protected:
    // Members are initialised in declaration order before this body runs: input needs app, object
    // needs ui, and button needs object. Reordering the fields would break that chain.
    ButtonTest() {
        GameObject::Create("EventSystem")->AddComponent<EventSystem>();
        object->GetComponent<Graphic>()->SetColor(kRed);
    }

    Color color() const { return object->GetComponent<Graphic>()->color(); }

    Application app;
    InputPump input{app};
    UiTargets ui;
    GameObject* object = ui.Box<Button>("Button", {100, 100, 200, 100});
    Button* button = object->GetComponent<Button>();
    Calls calls;
};

TEST_F(ButtonTest, ListenersRunInOrderAndMayChangeTheListWhileRunning) {
    int second = 0;
    button->AddClickListener([&] { calls.push_back("first"); });
    // The lambda captures second by reference because the id is only known once AddClickListener
    // returns, which is before any click.
    second = button->AddClickListener([&] {
        calls.push_back("second");
        button->RemoveClickListener(second);
        button->AddClickListener([&] { calls.push_back("added"); });
    });
    int third = button->AddClickListener([&] { calls.push_back("third"); });
    button->AddClickListener([&] { button->RemoveClickListener(third); });

    input.Tap({150, 150});
    // The first click runs the listeners it started with: "added" has to wait, and "third" is
    // removed only after it ran. By the second click "second" and "third" are gone, leaving
    // "first" and "added".
    EXPECT_EQ(calls, (Calls{"first", "second", "third"}));
    calls.clear();
    button->Click();
    EXPECT_EQ(calls, (Calls{"first", "added"}));
    button->RemoveAllClickListeners();
    button->Click();
    EXPECT_EQ(calls, (Calls{"first", "added"}));
}

TEST_F(ButtonTest, AListenerMayDestroyTheButton) {
    button->AddClickListener([&] { object->DestroyNow(); });
    button->AddClickListener([&] { calls.push_back("after"); });
    // The tap leaves object and button dangling, so only calls, which the fixture owns, may be
    // read afterwards.
    input.Tap({150, 150});
    EXPECT_TRUE(calls.empty());
}

TEST_F(ButtonTest, ANonInteractableButtonIgnoresTapsAndLooksDimmed) {
    button->AddClickListener([&] { calls.push_back("click"); });
    button->SetInteractable(false);
    EXPECT_EQ(color(), kRed * Selectable::kDisabledTint);
    input.Tap({150, 150});
    button->Click();
    EXPECT_TRUE(calls.empty());

    button->SetInteractable(true);
    EXPECT_EQ(color(), kRed);
    input.Tap({150, 150});
    EXPECT_EQ(calls, Calls{"click"});
}

TEST_F(ButtonTest, AColourSetWhileDimmedIsTheOneRestored) {
    button->SetInteractable(false);
    // A colour set while dimmed becomes the new base colour, so enabling must not bring back the
    // red from before.
    object->GetComponent<Graphic>()->SetColor(Color::Black());
    button->SetInteractable(true);
    EXPECT_EQ(color(), Color::Black());
}

TEST_F(ButtonTest, AGroupThatIsNotInteractableStopsTheButton) {
    button->AddClickListener([&] { calls.push_back("click"); });
    auto* group = ui.canvas->AddComponent<CanvasGroup>();
    group->SetInteractable(false);
    input.Tap({150, 150});
    button->Click();
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(color(), kRed * Selectable::kDisabledTint) << "the look follows within a frame";
    // IsInteractable takes the group into account, while interactable reports only the button's
    // own flag, which the group leaves untouched.
    EXPECT_FALSE(button->IsInteractable());
    EXPECT_TRUE(button->interactable());

    group->SetInteractable(true);
    input.Tap({150, 150});
    EXPECT_EQ(calls, Calls{"click"});
    EXPECT_EQ(color(), kRed);
}

TEST_F(ButtonTest, ToggleFlipsOnTapAndNotifiesOnlyWhenAsked) {
    GameObject* toggleObject = ui.Box<Toggle>("Toggle", {500, 100, 100, 100});
    auto* toggle = toggleObject->GetComponent<Toggle>();
    auto* mark = ui.Box("Mark", {10, 10, 20, 20}, toggleObject)->GetComponent<Graphic>();
    toggle->SetGraphic(mark);
    std::vector<bool> heard;
    int listener = toggle->AddValueChangedListener([&](bool on) { heard.push_back(on); });
    EXPECT_FALSE(mark->enabled());

    input.Tap({550, 150});
    EXPECT_TRUE(toggle->isOn());
    EXPECT_TRUE(mark->enabled());
    // The mark is part of the toggle: a tap on it bubbles up.
    input.Tap({515, 115});
    // The second tap turned the toggle off. This call turns it on silently, and the next one
    // changes nothing and so notifies nobody, which leaves heard at true, false.
    toggle->SetIsOn(true, false);
    toggle->SetIsOn(true);
    EXPECT_TRUE(mark->enabled());
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));

    toggle->RemoveValueChangedListener(listener);
    toggle->SetInteractable(false);
    input.Tap({550, 150});
    EXPECT_TRUE(toggle->isOn());
    // Setting the value from code still works on a toggle that ignores taps; heard stays at 2
    // because the listener was removed.
    toggle->SetIsOn(false);
    EXPECT_EQ(heard.size(), 2u);
}

}  // namespace
}  // namespace engine
