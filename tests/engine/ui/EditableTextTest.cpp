/*
 * Checks an editable UTF-8 text whose caret moves, and whose length limit counts, by code points
 * while the caret can also be read and set as a byte offset. A table runs one operation per case
 * on a fresh object and compares the text, the caret and the returned flag. A second test walks a
 * single object through caret and limit changes, so each of its steps starts from the state the
 * one before left.
 */
#include "engine/ui/EditableText.h"

#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {

// "é" is two bytes, "😀" four, and the Hebrew letters two each.
constexpr const char* kE = "\xC3\xA9";
constexpr const char* kSmile = "\xF0\x9F\x98\x80";
constexpr const char* kShalom = "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D";

// Taking std::string parts lets literals and the constants above be mixed, which plain + between
// two char pointers would not allow.
std::string Join(std::initializer_list<std::string> parts) {
    std::string joined;
    for (const std::string& part : parts) {
        joined += part;
    }
    return joined;
}

TEST(EditableTextTest, EditsAtTheCaretByCodePoints) {
    enum class Op { INSERT, BACKSPACE, DELETE, LEFT, RIGHT };
    struct Case {
        const char* what;
        std::string text;
        // Counted in code points, not bytes: after "a" and an emoji the caret is 2, though the
        // byte offset is 5.
        int caret;
        Op op;
        std::string typed;
        std::string expected;
        int expectedCaret;
        // The value the operation returns: for Left and Right it tells whether the caret moved, as
        // the text stays the same.
        bool changed;
        // Zero means no limit, which is why the cases that leave it out can still grow their text.
        int limit = 0;
        bool multiLine = false;
    };
    // With a limit of 5 and two letters already there, only three of the four pasted emoji fit,
    // and the caret ends after them at 1 + 3 = 4.
    const std::string bCut = Join({"a", kSmile, kSmile, kSmile, "b"});
    // In the control character case the bytes C2 85 encode U+0085, and the literal is split before
    // "e" because a hex escape would otherwise swallow that letter. In a multi-line text CR LF and
    // a lone CR each become one "\n", so the caret ends at 8.
    const Case cases[] = {
        {"insert in the middle", "helo", 3, Op::INSERT, "l", "hello", 4, true},
        {"insert at the start", "bc", 0, Op::INSERT, kE, Join({kE, "bc"}), 1, true},
        {"backspace at the start", "abc", 0, Op::BACKSPACE, "", "abc", 0, false},
        {"backspace at the end", "abc", 3, Op::BACKSPACE, "", "ab", 2, true},
        {"delete at the end", "abc", 3, Op::DELETE, "", "abc", 3, false},
        {"delete at the start", "abc", 0, Op::DELETE, "", "bc", 0, true},
        {"backspace over a two-byte letter", Join({"a", kE}), 2, Op::BACKSPACE, "", "a", 1, true},
        {"delete over an emoji", Join({kSmile, "b"}), 0, Op::DELETE, "", "b", 0, true},
        {"left over an emoji", Join({"a", kSmile}), 2, Op::LEFT, "", Join({"a", kSmile}), 1, true},
        {"right over Hebrew", kShalom, 1, Op::RIGHT, "", kShalom, 2, true},
        {"backspace inside Hebrew", kShalom, 2, Op::BACKSPACE, "", "\xD7\xA9\xD7\x95\xD7\x9D", 1,
         true},
        {"left at the start", "ab", 0, Op::LEFT, "", "ab", 0, false},
        {"right at the end", "ab", 2, Op::RIGHT, "", "ab", 2, false},
        {"a full text takes nothing", "abc", 1, Op::INSERT, "x", "abc", 1, false, 3},
        {"a paste is cut to the limit", "ab", 1, Op::INSERT, Join({kSmile, kSmile, kSmile, kSmile}),
         bCut, 4, true, 5},
        {"control characters are dropped", "", 0, Op::INSERT,
         "a\tb\nc\r\nd\x7F\xC2\x85"
         "e",
         "abcde", 5, true},
        {"line breaks stay in a multi-line text", "", 0, Op::INSERT, "a\r\nb\rc\nd\te",
         "a\nb\nc\nde", 8, true, 0, true},
        {"a line break counts against the limit", "ab", 2, Op::INSERT, "\n\n", "ab\n", 3, true, 3,
         true},
        {"only control characters change nothing", "ab", 1, Op::INSERT, "\t\x1B", "ab", 1, false},
        {"text that is not UTF-8 is dropped whole", "ab", 1, Op::INSERT, "x\xFF", "ab", 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EditableText edit;
        edit.SetMultiLine(c.multiLine);
        edit.SetText(c.text);
        edit.SetLimit(c.limit);
        // The caret is placed last because SetText leaves it at the end of the text.
        edit.SetCaretCodePoints(c.caret);
        bool changed = false;
        switch (c.op) {
            case Op::INSERT:
                changed = edit.Insert(c.typed);
                break;
            case Op::BACKSPACE:
                changed = edit.Backspace();
                break;
            case Op::DELETE:
                changed = edit.Delete();
                break;
            case Op::LEFT:
                changed = edit.Left();
                break;
            case Op::RIGHT:
                changed = edit.Right();
                break;
        }
        EXPECT_EQ(edit.text(), c.expected);
        EXPECT_EQ(edit.caretCodePoints(), c.expectedCaret);
        EXPECT_EQ(changed, c.changed);
    }
}

TEST(EditableTextTest, TheCaretNeverSplitsASequence) {
    EditableText edit;
    edit.SetText(Join({"a", kSmile, "b"}));
    EXPECT_EQ(edit.caret(), 6u) << "at the end after SetText";
    // The emoji fills bytes 1 to 4, so offset 3 falls inside it.
    edit.SetCaret(3);
    EXPECT_EQ(edit.caret(), 1u) << "inside the emoji: back to its start";
    edit.SetCaret(100);
    EXPECT_EQ(edit.caret(), 6u);
    edit.SetCaretCodePoints(-2);
    EXPECT_EQ(edit.caret(), 0u);
    // Two code points are kept, which here are five bytes.
    edit.SetLimit(2);
    EXPECT_EQ(edit.text(), Join({"a", kSmile}));
    edit.SetCaretCodePoints(2);
    edit.SetLimit(1);
    EXPECT_EQ(edit.text(), "a");
    EXPECT_EQ(edit.caret(), 1u) << "a caret past a shortened text comes back to its end";
    // These are the first two bytes of a three-byte sequence; the refused text leaves the content
    // empty instead of keeping the earlier "a".
    edit.SetText("\xE2\x82");
    EXPECT_EQ(edit.text(), "") << "SetText refuses a cut sequence";
}

}  // namespace
}  // namespace engine
