/*
 * Checks how a text field gains and loses focus and what typing does to its text. A tap goes
 * through the EventSystem to focus the field, then fed text and keys edit it. Listeners collect
 * each changed value and each finished edit, so the tests can check both the text and the
 * notifications.
 */
#include "engine/ui/InputField.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "tests/support/InputPump.h"
#include "tests/support/UiTargets.h"

namespace engine {
namespace {

class InputFieldTest : public ::testing::Test {
protected:
    InputFieldTest() {
        GameObject::Create("EventSystem")->AddComponent<EventSystem>();
        // Made here rather than in its initialiser because it is a child of the field's object and
        // is then handed to the field.
        label = ui.Box<Text>("Label", {0, 0, 400, 50}, object)->GetComponent<Text>();
        field->SetTextComponent(label);
        field->AddValueChangedListener([&](const std::string& text) { changes.push_back(text); });
        field->AddEndEditListener([&](const std::string& text) { ended.push_back(text); });
    }

    // The text arrives as one event, so typing several characters reports a single change.
    void Type(std::string text) {
        Input::Feed(InputEvent::TextInput(std::move(text)));
        input.Frame();
    }

    // The listeners write here until the application's objects are gone: declared first.
    std::vector<std::string> changes;
    std::vector<std::string> ended;
    Application app;
    InputPump input{app};
    UiTargets ui;
    GameObject* object = ui.Box<InputField>("Field", {100, 100, 400, 50});
    InputField* field = object->GetComponent<InputField>();
    Text* label = nullptr;
};

TEST_F(InputFieldTest, TypingNeedsFocusAndEndsOnReturn) {
    Type("a");
    EXPECT_EQ(field->text(), "");
    input.Tap({150, 120});
    EXPECT_TRUE(field->isFocused());
    Type("1990");
    input.Key(Key::BACKSPACE);
    EXPECT_EQ(field->text(), "199");
    EXPECT_EQ(label->text(), "199");
    input.Key(Key::RETURN);
    EXPECT_FALSE(field->isFocused());
    Type("5");
    EXPECT_EQ(field->text(), "199");
    // Text typed without focus, before the tap and after return, leaves no entry.
    EXPECT_EQ(changes, (std::vector<std::string>{"1990", "199"}));
    EXPECT_EQ(ended, std::vector<std::string>{"199"});
}

TEST_F(InputFieldTest, TheLimitCountsCharactersNotBytes) {
    field->SetCharacterLimit(3);
    input.Tap({150, 120});
    Type("\xD0\xB4\xD0\xB0");
    // Two of the three places are taken, so only the first of these four characters fits. The rest
    // is cut off instead of the whole input being refused.
    Type(
        "\xC3\xA9"
        "xyz");
    EXPECT_EQ(field->text(), "\xD0\xB4\xD0\xB0\xC3\xA9");
    // One key press removes a whole character, here two bytes.
    input.Key(Key::BACKSPACE);
    EXPECT_EQ(field->text(), "\xD0\xB4\xD0\xB0");
    // There is room for one more character, so the limit is not what keeps this out.
    Type("\xFF");
    EXPECT_EQ(field->text(), "\xD0\xB4\xD0\xB0") << "text that is not UTF-8 is dropped";
    field->SetText("abcdef");
    EXPECT_EQ(field->text(), "abc");
    // The literal is split because a hex escape takes in the hex digits after it, and the letter a
    // is one.
    EXPECT_EQ(InputField::CodePoints("\xD0\xB4"
                                     "a"),
              2);
}

TEST_F(InputFieldTest, ATapElsewhereOrDisablingEndsEditing) {
    input.Tap({150, 120});
    input.Tap({1500, 1200});
    EXPECT_FALSE(field->isFocused());
    input.Tap({150, 120});
    object->SetActive(false);
    EXPECT_FALSE(field->isFocused());
    // One notice for the tap outside and one for the disabling.
    EXPECT_EQ(ended.size(), 2u);

    // Active again, so only the interactable flag can keep the tap from giving focus.
    object->SetActive(true);
    field->SetInteractable(false);
    input.Tap({150, 120});
    EXPECT_FALSE(field->isFocused());
}

}  // namespace
}  // namespace engine
