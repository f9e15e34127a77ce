#pragma once
// The text an input field edits and its caret: a byte offset that always lies between two
// code points, so that no edit splits a UTF-8 sequence. The limit counts code points.

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

class EditableText {
public:
    const std::string& text() const { return text_; }
    // Text that is not UTF-8 leaves the text empty; the rest is cut to the limit. The caret
    // goes to the end.
    void SetText(std::string text);
    // 0 means no limit; the text is cut to a new limit.
    int limit() const { return limit_; }
    void SetLimit(int limit);
    // Whether line breaks may be typed.
    bool multiLine() const { return multiLine_; }
    void SetMultiLine(bool multiLine) { multiLine_ = multiLine; }

    size_t caret() const { return caret_; }
    int caretCodePoints() const { return CodePoints(std::string_view(text_).substr(0, caret_)); }
    // Moved back to the start of the code point it falls in, and into the text.
    void SetCaret(size_t offset);
    void SetCaretCodePoints(int count);

    // Inserts at the caret as much of the typed or pasted text as the limit leaves room for,
    // without its control characters: line breaks ("\n", "\r\n", "\r") stay, as "\n", in a
    // multi-line text only. Text that is not UTF-8 is dropped whole. False when nothing changed.
    bool Insert(std::string_view typed);
    // Remove the code point before or after the caret; false at the start or end.
    bool Backspace();
    bool Delete();
    // By one code point; false when the caret cannot move.
    bool Left();
    bool Right();

    static int CodePoints(std::string_view text);
    // The byte offset after `count` code points, or the size when the text is shorter.
    static size_t OffsetOf(std::string_view text, int count);

private:
    std::string Filter(std::string_view typed) const;

    std::string text_;
    size_t caret_ = 0;
    int limit_ = 0;
    bool multiLine_ = false;
};

}  // namespace engine
