/*
 * Tests a button whose action can be swapped while its ordinary click listeners stay.
 * ChangeContext replaces the previous action and, if a caption is given, the label's text; clicks
 * come both from simulated taps and from Click.
 */
#include "game/ui/DifferentContextButton.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "tests/support/InputPump.h"
#include "tests/support/UiTargets.h"

namespace game {

namespace {

using Calls = std::vector<std::string>;

class DifferentContextButtonTest : public ::testing::Test {
protected:
    DifferentContextButtonTest() {
        // Taps sent through the input pump reach the button only by way of an event system.
        engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
        // The label exists before the button wakes, as in a scene built from a template.
        object->SetActive(false);
        auto* labelObject = engine::GameObject::Create<engine::RectTransform>("Label", object);
        label = labelObject->AddComponent<engine::Text>();
        label->SetText("Start");
        // The button is added while its object is inactive, so it looks for its label on waking,
        // when the label is already a child.
        button = object->AddComponent<DifferentContextButton>();
        object->SetActive(true);
    }

    engine::Application app;
    InputPump input{app};
    UiTargets ui;
    engine::GameObject* object = ui.Box("Button", {0, 0, 300, 100});
    engine::Text* label = nullptr;
    DifferentContextButton* button = nullptr;
    Calls calls;
};

// Listeners from AddClickListener run before the context action and survive each change: "kept"
// comes first in both taps, followed by "play" and then "stop".
TEST_F(DifferentContextButtonTest, TheNewActionReplacesTheOldOne) {
    EXPECT_EQ(button->buttonText.Get(), label);
    button->AddClickListener([&] { calls.push_back("kept"); });
    button->ChangeContext([&] { calls.push_back("play"); });
    input.Tap({50, 50});
    EXPECT_EQ(label->text(), "Start") << "no caption, no change";

    button->ChangeContext([&] { calls.push_back("stop"); }, "Stop");
    input.Tap({50, 50});
    EXPECT_EQ(label->text(), "Stop");
    EXPECT_EQ(calls, (Calls{"kept", "play", "kept", "stop"}));

    // An empty caption clears the label, unlike an omitted one, which leaves it. A null action
    // leaves only the listener.
    button->ChangeContext(nullptr, "");
    button->Click();
    EXPECT_EQ(calls.back(), "kept");
    EXPECT_EQ(label->text(), "");
    EXPECT_FALSE(button->currAction);
}

// The action replaces itself while it is being called, so the button must not lose the running
// function. The new one first runs on the next click: three clicks give "first", "second",
// "second".
TEST_F(DifferentContextButtonTest, AnActionMayChangeTheContextWhileItRuns) {
    button->ChangeContext([&] {
        calls.push_back("first");
        button->ChangeContext([&] { calls.push_back("second"); }, "Again");
    });
    button->Click();
    button->Click();
    button->Click();
    EXPECT_EQ(calls, (Calls{"first", "second", "second"}));
    EXPECT_EQ(label->text(), "Again");
}

}  // namespace

}  // namespace game
