/*
 * Keeps UTF-8 text and a caret that is a byte offset, while movement, deletion and the limit go by
 * whole code points. Text enters through SetText or Insert, which both refuse invalid UTF-8, but
 * only Insert filters out control characters. Each change leaves the caret on a code point
 * boundary within the text, and the next edit relies on that. The editing and moving calls return
 * whether they changed anything.
 */
#include "engine/ui/EditableText.h"

#include <algorithm>

#include "engine/platform/Utf8.h"

namespace engine {

namespace {

// Bytes of the form 10xxxxxx continue a code point, so counting the others counts code points:
// "\xC3\xA9" is one.
bool IsContinuation(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// C0 controls, DEL, and the C1 controls (U+0080 to U+009F, "\xC2\x80" to "\xC2\x9F").
bool IsControlAt(std::string_view text, size_t i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte < 0x20 || byte == 0x7F) {
        return true;
    }
    return byte == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) < 0xA0;
}

// Moves at least one byte before the end, so loops built on it finish.
size_t NextOffset(std::string_view text, size_t offset) {
    if (offset >= text.size()) {
        return text.size();
    }
    ++offset;
    while (offset < text.size() && IsContinuation(text[offset])) {
        ++offset;
    }
    return offset;
}

size_t PreviousOffset(std::string_view text, size_t offset) {
    if (offset == 0) {
        return 0;
    }
    --offset;
    while (offset > 0 && IsContinuation(text[offset])) {
        --offset;
    }
    return offset;
}

}  // namespace

int EditableText::CodePoints(std::string_view text) {
    return static_cast<int>(
        std::count_if(text.begin(), text.end(), [](char byte) { return !IsContinuation(byte); }));
}

size_t EditableText::OffsetOf(std::string_view text, int count) {
    size_t offset = 0;
    for (int i = 0; i < count && offset < text.size(); ++i) {
        offset = NextOffset(text, offset);
    }
    return offset;
}

void EditableText::SetText(std::string text) {
    if (!Utf8::IsValid(text)) {
        text.clear();
    }
    // A limit of 0 means no limit.
    if (limit_ > 0) {
        text.resize(OffsetOf(text, limit_));
    }
    text_ = std::move(text);
    caret_ = text_.size();
}

void EditableText::SetLimit(int limit) {
    limit_ = std::max(0, limit);
    if (limit_ > 0) {
        text_.resize(OffsetOf(text_, limit_));
        caret_ = std::min(caret_, text_.size());
    }
}

void EditableText::SetCaret(size_t offset) {
    caret_ = std::min(offset, text_.size());
    // The end of the text is already a boundary and has no byte to test; offset 1 inside a
    // two-byte character goes back to 0.
    while (caret_ > 0 && caret_ < text_.size() && IsContinuation(text_[caret_])) {
        --caret_;
    }
}

void EditableText::SetCaretCodePoints(int count) {
    caret_ = OffsetOf(text_, std::max(0, count));
}

std::string EditableText::Filter(std::string_view typed) const {
    std::string kept;
    for (size_t i = 0; i < typed.size();) {
        const size_t next = NextOffset(typed, i);
        // Line breaks are taken before the control test, which would drop them. "\r\n" is skipped
        // as a pair, so "a\r\nb" becomes "a\nb" with multiLine_ set and "ab" without it.
        if (typed[i] == '\r' || typed[i] == '\n') {
            if (multiLine_) {
                kept += '\n';
            }
            i = typed.substr(i, 2) == "\r\n" ? i + 2 : next;
            continue;
        }
        if (!IsControlAt(typed, i)) {
            kept.append(typed.substr(i, next - i));
        }
        i = next;
    }
    return kept;
}

bool EditableText::Insert(std::string_view typed) {
    if (!Utf8::IsValid(typed)) {
        return false;
    }
    std::string kept = Filter(typed);
    if (limit_ > 0) {
        // With a limit of 5 and four code points present, typing "xyz" inserts only "x"; with no
        // room left, nothing changes and the result is false.
        const int room = std::max(0, limit_ - CodePoints(text_));
        kept.resize(OffsetOf(kept, room));
    }
    if (kept.empty()) {
        return false;
    }
    text_.insert(caret_, kept);
    caret_ += kept.size();
    return true;
}

bool EditableText::Backspace() {
    if (caret_ == 0) {
        return false;
    }
    // The erased bytes lie before the caret, so it moves to their start; in Delete they lie after
    // it and it stays.
    const size_t start = PreviousOffset(text_, caret_);
    text_.erase(start, caret_ - start);
    caret_ = start;
    return true;
}

bool EditableText::Delete() {
    if (caret_ >= text_.size()) {
        return false;
    }
    text_.erase(caret_, NextOffset(text_, caret_) - caret_);
    return true;
}

bool EditableText::Left() {
    if (caret_ == 0) {
        return false;
    }
    caret_ = PreviousOffset(text_, caret_);
    return true;
}

bool EditableText::Right() {
    if (caret_ >= text_.size()) {
        return false;
    }
    caret_ = NextOffset(text_, caret_);
    return true;
}

}  // namespace engine
