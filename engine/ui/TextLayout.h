#pragma once
// Breaks styled text into lines, measuring with the runs' fonts, and rasterises the lines as
// white glyphs whose alpha is the glyph coverage, times each run's colour. Plain and rich
// labels both lay out through it.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Color.h"
#include "engine/ui/Font.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

// A stretch of text in one font and colour. The font must not be null.
struct TextRun {
    std::string text;
    std::shared_ptr<Font> font;
    Color color = Color::White();
};

class TextLayout {
public:
    // Text of one run on one line, x in pixels from the line's left end.
    struct Piece {
        size_t run = 0;
        std::string text;
        int x = 0;
        int width = 0;
    };
    struct Line {
        std::vector<Piece> pieces;
        int width = 0;
        int height = 0;
        int ascent = 0;
    };

    // Lines break at "\n" and, with a wrap width, between words so that no line is wider than
    // it; a word wider than the wrap width breaks between characters. Spaces before a line
    // break and at the end of the text are dropped.
    TextLayout(std::vector<TextRun> runs, std::optional<int> wrapWidth);

    const std::vector<Line>& lines() const { return lines_; }
    // The widest line and the lines' total height, in pixels.
    int width() const { return width_; }
    int height() const { return height_; }
    // width() x height() pixels, rows from the top, four bytes a pixel (R, G, B, A); the
    // anchor's horizontal part aligns each line within the widest.
    std::vector<uint8_t> Rasterize(TextAnchor alignment) const;

private:
    // Text with the run it belongs to.
    using Fragments = std::vector<std::pair<size_t, std::string>>;

    void Append(Line& line, size_t run, const std::string& text) const;
    void Place(Line& line, const Fragments& spaces, const Fragments& word, int wrapWidth);
    void BreakWord(Line& line, const Fragments& word, int wrapWidth);
    void Finish(Line line, size_t run);

    std::vector<TextRun> runs_;
    std::vector<Line> lines_;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace engine
