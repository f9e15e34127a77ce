#pragma once
// Where a caret stands in a plain label's laid-out lines, and which place in the text a point
// on a line is nearest to. Offsets are bytes of the label's text; positions are pixels from
// the top-left corner of the text block, as TextLayout lays it out.

#include <cstddef>
#include <string>
#include <vector>

#include "engine/ui/TextAnchor.h"

namespace engine {

class Font;
class TextLayout;

class CaretMap {
public:
    struct Place {
        int line = 0;
        int x = 0;
        int top = 0;
        int height = 0;
    };

    // The layout of text in font, or null when the text is empty (one empty line).
    CaretMap(std::string text, const TextLayout* layout, const Font& font, TextAnchor alignment);

    int width() const { return width_; }
    int height() const { return height_; }
    int lineCount() const { return static_cast<int>(lines_.size()); }

    // A caret where a line wraps stands at the start of the next line. Spaces dropped at the
    // end of a line still move the caret along it.
    Place Locate(size_t offset) const;
    // The start and end of the line: the end before its line break, or before the last code
    // point of a wrapped line, so that the caret stays on the line.
    size_t LineStart(int line) const;
    size_t LineEnd(int line) const;
    // The caret place on the line nearest to x.
    size_t OffsetAt(int line, int x) const;

private:
    struct Line {
        size_t begin = 0;
        size_t end = 0;
        int left = 0;
        int top = 0;
        int height = 0;
        bool wrapped = false;
    };

    const Line& LineAt(int line) const;
    size_t LastOffset(const Line& line) const;
    int XOf(const Line& line, size_t offset) const;

    std::string text_;
    const Font& font_;
    std::vector<Line> lines_;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace engine
