/*
 * Builds a table of lines once, by matching the byte counts of the laid-out pieces against the
 * label's text, and answers the caret queries from it. The table holds at least one line, so a
 * clamped line number has something to land on. Horizontal places come from measuring the text
 * between a line's begin and an offset, which must therefore not lie before that begin. The font
 * is held by reference and has to outlive the map.
 */
#include "engine/ui/CaretMap.h"

#include <algorithm>
#include <cstdlib>

#include "engine/ui/EditableText.h"
#include "engine/ui/Font.h"
#include "engine/ui/TextLayout.h"

namespace engine {

CaretMap::CaretMap(std::string text, const TextLayout* layout, const Font& font,
                   TextAnchor alignment)
    : text_(std::move(text)), font_(font) {
    if (!layout || layout->lines().empty()) {
        height_ = font.lineHeight();
        lines_.push_back({0, text_.size(), 0, 0, height_});
        return;
    }
    width_ = layout->width();
    height_ = layout->height();
    // A line's pieces are the text from its start, without the spaces dropped before a break;
    // those, and the "\n" of a break, lie between one line's pieces and the next line's.
    size_t at = 0;
    int top = 0;
    const auto& lines = layout->lines();
    for (size_t i = 0; i < lines.size(); ++i) {
        Line line;
        line.begin = at;
        line.top = top;
        line.height = lines[i].height;
        line.left = static_cast<int>(static_cast<float>(width_ - lines[i].width) *
                                     HorizontalFactor(alignment));
        top += line.height;
        // For "ab cd" broken after "ab", the piece brings at to 2 and the dropped space to 3, so
        // the first line is 0 to 3, wrapped, and the next begins at 3. For "ab\ncd" the first line
        // ends at 2, and skipping the break also makes the next begin at 3.
        for (const TextLayout::Piece& piece : lines[i].pieces) {
            at = std::min(text_.size(), at + piece.text.size());
        }
        while (at < text_.size() && text_[at] == ' ') {
            ++at;
        }
        line.end = at;
        if (at < text_.size() && text_[at] == '\n') {
            ++at;
        } else {
            line.wrapped = i + 1 < lines.size();
        }
        if (i + 1 == lines.size()) {
            line.end = text_.size();
        }
        lines_.push_back(line);
    }
}

int CaretMap::XOf(const Line& line, size_t offset) const {
    return line.left + font_.MeasureWidth(text_.substr(line.begin, offset - line.begin));
}

CaretMap::Place CaretMap::Locate(size_t offset) const {
    offset = std::min(offset, text_.size());
    size_t index = 0;
    // Begins never decrease, so this stops at the last line starting at or before the offset.
    while (index + 1 < lines_.size() && lines_[index + 1].begin <= offset) {
        ++index;
    }
    const Line& line = lines_[index];
    return {static_cast<int>(index), XOf(line, std::min(offset, line.end)), line.top, line.height};
}

const CaretMap::Line& CaretMap::LineAt(int line) const {
    return lines_[static_cast<size_t>(std::clamp(line, 0, lineCount() - 1))];
}

size_t CaretMap::LastOffset(const Line& line) const {
    if (!line.wrapped || line.end == line.begin) {
        return line.end;
    }
    // In a wrapped "ab " of 0 to 3 this gives 2, since Locate would put 3 on the next line.
    const std::string_view inLine =
        std::string_view(text_).substr(line.begin, line.end - line.begin);
    return line.begin + EditableText::OffsetOf(inLine, EditableText::CodePoints(inLine) - 1);
}

size_t CaretMap::LineStart(int line) const {
    return LineAt(line).begin;
}

size_t CaretMap::LineEnd(int line) const {
    return LastOffset(LineAt(line));
}

size_t CaretMap::OffsetAt(int lineIndex, int x) const {
    const Line& line = LineAt(lineIndex);
    const std::string_view inLine =
        std::string_view(text_).substr(line.begin, LastOffset(line) - line.begin);
    size_t best = line.begin;
    int bestDistance = std::abs(XOf(line, best) - x);
    const int count = EditableText::CodePoints(inLine);
    for (int i = 1; i <= count; ++i) {
        const size_t offset = line.begin + EditableText::OffsetOf(inLine, i);
        const int distance = std::abs(XOf(line, offset) - x);
        // The strict comparison keeps the earlier place on a tie: with glyphs 10 pixels wide, x 5
        // stays at the line's start.
        if (distance < bestDistance) {
            best = offset;
            bestDistance = distance;
        }
    }
    return best;
}

}  // namespace engine
