/*
 * Drives a text field with simulated taps, text and keys, then checks what a player would see: the
 * text, the caret, the label's scroll position and, in one rendered scene, the pixels. Events are
 * queued through Input and take effect when a frame runs, so the fixture's helpers feed first and
 * pump afterwards. Two listeners record value changes and finished edits in vectors that the tests
 * read back. A field takes typing just while it has focus, so a tap inside its rectangle comes
 * before any text that is meant to arrive.
 */
#include "engine/ui/InputField.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/input/InputScript.h"
#include "engine/platform/Clipboard.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/HeadlessCanvas.h"
#include "tests/support/InputPump.h"
#include "tests/support/UiTargets.h"

namespace engine {
namespace {

// The field covers x 100 to 500 and y 100 to 150, so a tap at (150, 120) hits it and one at (1500,
// 1200) misses.
class InputFieldTest : public ::testing::Test {
protected:
    InputFieldTest() {
        GameObject::Create("EventSystem")->AddComponent<EventSystem>();
        // The field's object already exists here, because member initializers run before this
        // body. The label is its child and its rectangle is relative to it, so {0, 0, 400, 50}
        // fills the field exactly.
        label = ui.Box<Text>("Label", {0, 0, 400, 50}, object)->GetComponent<Text>();
        label->SetFont(HeadlessCanvas::kFont);
        label->SetFontSize(24);
        label->SetAlignment(TextAnchor::MIDDLE_LEFT);
        field->SetTextComponent(label);
        field->AddValueChangedListener([&](const std::string& text) { changes.push_back(text); });
        field->AddEndEditListener([&](const std::string& text) { ended.push_back(text); });
    }

    // The whole string travels as one event, so it makes one value change however many characters
    // it has.
    void Type(std::string text) {
        Input::Feed(InputEvent::TextInput(std::move(text)));
        input.Frame();
    }
    // All the keys are queued before the single frame, so the field has to handle several in one
    // frame and in the order given.
    void Keys(std::initializer_list<Key> keys) {
        for (Key key : keys) {
            Input::Feed(InputEvent::KeyDown(key));
        }
        input.Frame();
    }
    static Rect WorldRectOf(Component* component) {
        // The cast to a reference throws std::bad_cast when the object has a plain transform, so a
        // wrong setup cannot pass unnoticed.
        return dynamic_cast<RectTransform&>(component->transform()).WorldRect();
    }
    // Whether the caret is shown and lies inside the field's rectangle.
    bool CaretInside() {
        Image* caret = field->caret();
        // A caret in the dark half of its blink counts as not shown, so ask soon after input that
        // lights it again.
        if (!caret || !caret->isActiveAndEnabled()) {
            return false;
        }
        const Rect inner = WorldRectOf(caret);
        const Rect outer = WorldRectOf(field);
        return inner.x >= outer.x - 0.01f && inner.y >= outer.y - 0.01f &&
               inner.x + inner.width <= outer.x + outer.width + 0.01f &&
               inner.y + inner.height <= outer.y + outer.height + 0.01f;
    }

    // The listeners write here until the application's objects are gone: declared first.
    std::vector<std::string> changes;
    std::vector<std::string> ended;
    // From here on the order of declaration is the order of construction: the pump needs the
    // application, the object needs the targets helper, and the field pointer is read from the
    // object.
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
    // Neither the "a" typed before the tap nor the "5" typed after return leaves an entry, and
    // backspace reports a change just as typing does.
    EXPECT_EQ(changes, (std::vector<std::string>{"1990", "199"}));
    EXPECT_EQ(ended, std::vector<std::string>{"199"});
}

TEST_F(InputFieldTest, TheLimitCountsCharactersNotBytes) {
    field->SetCharacterLimit(3);
    input.Tap({150, 120});
    // Two characters of two bytes each. Counted in bytes, these four would already be over the
    // limit of 3; counted in characters there is room for one more, so the next text loses its
    // "xyz".
    Type("\xD0\xB4\xD0\xB0");
    Type(
        "\xC3\xA9"
        "xyz");
    EXPECT_EQ(field->text(), "\xD0\xB4\xD0\xB0\xC3\xA9");
    // Backspace has to take both bytes of the last character, or the text would end in half of
    // one.
    input.Key(Key::BACKSPACE);
    EXPECT_EQ(field->text(), "\xD0\xB4\xD0\xB0");
    // The byte 0xFF cannot occur in UTF-8. The field holds 2 of 3 characters at this point, so the
    // limit is not what keeps it out.
    Type("\xFF");
    EXPECT_EQ(field->text(), "\xD0\xB4\xD0\xB0") << "text that is not UTF-8 is dropped";
    field->SetText("abcdef");
    EXPECT_EQ(field->text(), "abc");
    // The literal is split because "a" is a hexadecimal digit and would otherwise be read as part
    // of the escape before it.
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
    // One end of editing for the tap elsewhere and one for the deactivation.
    EXPECT_EQ(ended.size(), 2u);

    object->SetActive(true);
    field->SetInteractable(false);
    input.Tap({150, 120});
    EXPECT_FALSE(field->isFocused());
}

TEST_F(InputFieldTest, KeysEditAndMoveAtTheCaret) {
    input.Tap({150, 120});
    Type("hello");
    // The caret goes from 5 to 3, and the two-byte character typed there moves it to 4: positions
    // count characters, not bytes.
    Keys({Key::LEFT, Key::LEFT});
    Type("\xC3\xA9");
    EXPECT_EQ(field->text(), "hel\xC3\xA9lo");
    EXPECT_EQ(field->caretPosition(), 4);
    // Home goes to 0, delete removes the "h" after the caret, and right moves to 1, where up and
    // down leave it.
    Keys({Key::HOME, Key::DELETE, Key::RIGHT, Key::UP, Key::DOWN});
    EXPECT_EQ(field->text(), "el\xC3\xA9lo");
    EXPECT_EQ(field->caretPosition(), 1) << "up and down do nothing on one line";
    // End goes to 5 and backspace removes the "o", leaving the caret at 4. Two steps left reach 2,
    // and the last backspace removes the "l" before it, which leaves the caret at 1.
    Keys({Key::END, Key::BACKSPACE, Key::LEFT, Key::LEFT, Key::BACKSPACE});
    EXPECT_EQ(field->text(), "e\xC3\xA9l");
    EXPECT_EQ(field->caretPosition(), 1);
    EXPECT_EQ(label->text(), field->text());
    field->SetText("abc");
    EXPECT_EQ(field->caretPosition(), 3) << "a text set by the game puts the caret at its end";
}

TEST_F(InputFieldTest, PasteIsCutToTheLimitWithoutControlCharactersAndCopyTakesItAll) {
    field->SetCharacterLimit(8);
    // Without the tab and the line break this is 11 characters, the four-byte one counting once.
    Clipboard::SetText(
        "ab\tc\r\nd\xF0\x9F\x98\x80"
        "efghij");
    input.Key(Key::PASTE);
    EXPECT_EQ(field->text(), "") << "only while editing";
    input.Tap({150, 120});
    Type("12");
    // The caret stands between "1" and "2", and 8 - 2 = 6 characters still fit: "abcd", the
    // four-byte character and "e". The "2" is kept, and the caret ends at 1 + 6 = 7.
    Keys({Key::LEFT, Key::PASTE});
    EXPECT_EQ(field->text(),
              "1abcd\xF0\x9F\x98\x80"
              "e2");
    EXPECT_EQ(field->caretPosition(), 7);
    input.Key(Key::COPY);
    EXPECT_EQ(Clipboard::Text(), field->text());

    // Editing is still on from the tap above, and neither this call nor SetText ends it, so the
    // paste below needs no new tap.
    field->SetMultiLine(true);
    field->SetText("");
    Clipboard::SetText("a\r\nb\x07");
    input.Key(Key::PASTE);
    EXPECT_EQ(field->text(), "a\nb") << "a multi-line field keeps the line break";
    // The clipboard is not part of the fixture, so it is emptied here rather than left filled for
    // whatever runs next.
    Clipboard::SetText("");
}

TEST_F(InputFieldTest, TheCounterShowsFromNinetyPercentAndThePlaceholderWhileEmpty) {
    Text* counter = ui.Box<Text>("Counter", {420, 100, 80, 20})->GetComponent<Text>();
    Text* placeholder = ui.Box<Text>("Hint", {0, 0, 400, 50}, object)->GetComponent<Text>();
    field->SetCharacterLimit(20);
    field->SetCounter(counter);
    field->SetPlaceholder(placeholder);
    EXPECT_FALSE(counter->gameObject()->activeSelf());
    EXPECT_TRUE(placeholder->gameObject()->activeSelf());

    input.Tap({150, 120});
    EXPECT_FALSE(placeholder->gameObject()->activeSelf()) << "hidden while editing";
    // The counter appears at 90 percent of the limit, which is 18 of 20. These 17 characters stay
    // just below it, and the next one reaches it although it is four bytes long.
    Type("abcdefghijklmnopq");
    EXPECT_FALSE(counter->gameObject()->activeSelf()) << "17 of 20";
    Type("\xF0\x9F\x98\x80");
    EXPECT_TRUE(counter->gameObject()->activeSelf());
    EXPECT_EQ(counter->text(), "18/20");
    // Two of these three characters fit, so three backspaces lead from 20 back to 17 and hide the
    // counter again.
    Type("xyz");
    EXPECT_EQ(counter->text(), "20/20");
    Keys({Key::BACKSPACE, Key::BACKSPACE, Key::BACKSPACE});
    EXPECT_FALSE(counter->gameObject()->activeSelf());

    input.Key(Key::RETURN);
    EXPECT_FALSE(placeholder->gameObject()->activeSelf()) << "there is text";
    field->SetText("");
    input.Frame();
    EXPECT_TRUE(placeholder->gameObject()->activeSelf());
}

TEST_F(InputFieldTest, ALongLineScrollsSoThatTheBlinkingCaretStaysInsideTheField) {
    ASSERT_NE(label->GetComponent<RectMask>(), nullptr);
    EXPECT_EQ(label->GetComponent<RectMask>()->area(), &object->transform())
        << "the field clips its text";
    input.Tap({150, 120});
    ASSERT_NE(field->caret(), nullptr);
    EXPECT_TRUE(CaretInside());
    // The label's resting position; scrolling is measured against it.
    const float start = WorldRectOf(label).x;
    std::string longText;
    for (int i = 0; i < 12; ++i) {
        longText += "abcdefghij";
        Type("abcdefghij");
        EXPECT_TRUE(CaretInside()) << i;
    }
    // 120 characters are far wider than the 400 units of the field, so keeping the caret in view
    // means pulling the label left.
    EXPECT_LT(WorldRectOf(label).x, start - 500) << "the label moved left";
    input.Key(Key::HOME);
    EXPECT_TRUE(CaretInside());
    EXPECT_FLOAT_EQ(WorldRectOf(label).x, start);
    EXPECT_NEAR(WorldRectOf(field->caret()).x, 100, 1);
    input.Key(Key::END);
    EXPECT_TRUE(CaretInside());

    // On for half a second, off for half a second; a key shows it again at once.
    for (int frame = 0; frame < 25; ++frame) {
        input.Frame();
    }
    EXPECT_TRUE(field->caret()->enabled());
    // The two loops stand on either side of the switch: the caret is still on after 25 frames and
    // off after 35.
    for (int frame = 0; frame < 10; ++frame) {
        input.Frame();
    }
    EXPECT_FALSE(field->caret()->enabled());
    input.Key(Key::LEFT);
    EXPECT_TRUE(field->caret()->enabled());

    input.Tap({1500, 1200});
    // Blinking turns the caret's component on and off, while the end of editing deactivates its
    // whole object.
    EXPECT_FALSE(field->caret()->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(WorldRectOf(label).x, start) << "away from the field the text shows its start";
    EXPECT_EQ(field->text(), longText);
}

TEST_F(InputFieldTest, AMultiLineFieldTakesLineBreaksScrollsDownAndMovesByLines) {
    field->SetMultiLine(true);
    label->SetAlignment(TextAnchor::UPPER_LEFT);
    EXPECT_TRUE(label->wrap());
    input.Tap({150, 120});
    const float top = WorldRectOf(label).y;
    for (int line = 1; line <= 6; ++line) {
        Type("line " + std::to_string(line));
        EXPECT_TRUE(CaretInside()) << line;
        // No return after the sixth line, so the text ends without a line break.
        if (line < 6) {
            input.Key(Key::RETURN);
        }
    }
    EXPECT_TRUE(field->isFocused()) << "return types a line break";
    EXPECT_EQ(field->text(), "line 1\nline 2\nline 3\nline 4\nline 5\nline 6");
    EXPECT_GT(WorldRectOf(label).y, top + 50) << "the label moved up";

    // Each line takes 7 positions, 6 characters and a break. From the end at 7 * 5 + 6 = 41, left
    // goes to 40, column 5 of the last line, and two lines up that column is 26.
    Keys({Key::LEFT, Key::UP, Key::UP});
    EXPECT_EQ(field->caretPosition(), 7 * 3 + 5) << "two lines up, at the same x";
    EXPECT_TRUE(CaretInside());
    Keys({Key::HOME});
    EXPECT_EQ(field->caretPosition(), 7 * 3);
    Keys({Key::END});
    EXPECT_EQ(field->caretPosition(), 7 * 3 + 6);
    Keys({Key::DOWN, Key::DOWN, Key::DOWN});
    EXPECT_EQ(field->caretPosition(), 7 * 5 + 6) << "the last line keeps the caret";
    // Five steps reach the first line and the sixth must leave the caret there, still at column 6.
    for (int i = 0; i < 6; ++i) {
        input.Key(Key::UP);
    }
    EXPECT_EQ(field->caretPosition(), 6);
    EXPECT_TRUE(CaretInside());
    EXPECT_FLOAT_EQ(WorldRectOf(label).y, top);

    // A long line wraps at the label's width and the caret follows it down.
    field->SetText(std::string(200, 'w'));
    input.Frame();
    EXPECT_TRUE(CaretInside());
    // Home goes to the start of the last wrapped row, not of the text, and up goes to the row
    // before it. A position above 0 therefore also shows that the text fills at least three rows.
    Keys({Key::HOME, Key::UP});
    EXPECT_GT(field->caretPosition(), 0);
    EXPECT_LT(field->caretPosition(), 200);
}

TEST_F(InputFieldTest, ATapPutsTheCaretAtTheNearestPlace) {
    field->SetText("hello world");
    input.Tap({101, 120});
    EXPECT_TRUE(field->isFocused());
    EXPECT_EQ(field->caretPosition(), 0);
    // The tap lands close to the field's right edge, and the caret goes behind the last of the 11
    // characters.
    input.Tap({499, 120});
    EXPECT_EQ(field->caretPosition(), 11);
}

TEST_F(InputFieldTest, AScriptTypesIntoTheFieldAndItsLineBreaksPressReturn) {
    InputScript script;
    std::string error;
    for (bool multiLine : {true, false}) {
        SCOPED_TRACE(multiLine);
        field->SetMultiLine(multiLine);
        field->SetText("");
        input.Tap({150, 120});
        // In the raw string the \n stays as two characters, and it is the script's JSON parser
        // that turns it into a line break.
        ASSERT_TRUE(script.Parse(R"({"frame": 0, "text": "ab\ncd"})", error)) << error;
        ASSERT_TRUE(script.FeedFrame(0));
        input.Frame();
        // In a one-line field the break ends editing, so the "cd" after it finds no focus and is
        // lost.
        EXPECT_EQ(field->text(), multiLine ? "ab\ncd" : "ab");
        EXPECT_EQ(field->isFocused(), multiLine) << "return ends a one-line field's editing";
    }
}

// Drawn for real: text scrolled out of the field leaves no pixel beside it.
TEST(InputFieldDrawTest, NothingIsDrawnOutsideTheField) {
    HeadlessCanvas scene;
    ASSERT_TRUE(scene.opened) << scene.error;
    InputPump input(scene.app);
    GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    GameObject* object = scene.Element("Field", {40, 30, 100, 40});
    object->AddComponent<Graphic>();
    auto* field = object->AddComponent<InputField>();
    // Element takes canvas coordinates for children too: the label repeats the field's own 40 and
    // 30.
    auto* label = scene.Element("Label", {40, 30, 100, 40}, object)->AddComponent<Text>();
    label->SetFont(HeadlessCanvas::kFont);
    label->SetFontSize(20);
    label->SetColor(Color::Black());
    label->SetAlignment(TextAnchor::MIDDLE_LEFT);
    field->SetTextComponent(label);
    // Beside the field, as a counter may be: not clipped.
    auto* beside = scene.Element("Beside", {150, 30, 20, 20}, object)->AddComponent<Image>();
    beside->SetDrawWithoutSprite(true);
    beside->SetColor(Color::Black());
    input.Tap({60, 50});
    ASSERT_TRUE(field->isFocused());
    // The first pass scrolls sideways. The field is made multi-line at the end of it, so the
    // second text adds lines to the first and scrolls vertically.
    for (const char* text : {"a long line of text that never fits", "\nline two\nline three"}) {
        SCOPED_TRACE(text);
        Input::Feed(InputEvent::TextInput(text));
        input.Frame();
        scene.Render();
        ASSERT_TRUE(scene.readOk);
        int inside = 0;
        int outside = 0;
        int besideDark = 0;
        for (int y = 0; y < HeadlessCanvas::kHeight; ++y) {
            for (int x = 0; x < HeadlessCanvas::kWidth; ++x) {
                const bool dark = scene.At(x, y).r < 128;
                // The neighbour's 20 x 20 pixels are counted apart, since as dark pixels beside
                // the field they would otherwise count as outside.
                if (x >= 150 && x < 170 && y >= 30 && y < 50) {
                    besideDark += dark ? 1 : 0;
                } else if (dark) {
                    const bool in = x >= 40 && x < 140 && y >= 30 && y < 70;
                    ++(in ? inside : outside);
                }
            }
        }
        // Makes sure that text was drawn at all; with an empty picture the check for stray pixels
        // would prove nothing.
        EXPECT_GT(inside, 50);
        EXPECT_EQ(outside, 0);
        EXPECT_EQ(besideDark, 400) << "the field's other children are drawn where they are";
        field->SetMultiLine(true);
        label->SetAlignment(TextAnchor::UPPER_LEFT);
    }
}

}  // namespace
}  // namespace engine
