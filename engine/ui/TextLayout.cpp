/*
 * Turns styled runs into positioned lines and then into one pixel block. The constructor cuts the
 * runs into word, space and newline tokens, gathers neighbouring word tokens into whole words, and
 * hands them to Place when there is a wrap width or straight to Append when there is none. Append
 * grows the open line, and Finish closes it, fixing its height and ascent and adding it to the
 * block's size. Rasterize later walks the finished lines, so it relies on the sizes Finish has
 * summed up.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {

namespace {

// Reads the byte count of a UTF-8 character from the high bits of its first byte: 0xC3 gives 2,
// 0xE2 gives 3. ASCII and stray continuation bytes give 1, so a caller stepping by the result
// moves forward even through malformed text.
size_t CodePointLength(unsigned char lead) {
    if ((lead & 0xE0) == 0xC0) {
        return 2;
    }
    if ((lead & 0xF0) == 0xE0) {
        return 3;
    }
    if ((lead & 0xF8) == 0xF0) {
        return 4;
    }
    return 1;
}

// Shares out the slack beside a narrower line: in a block 100 wide, a line of 60 with a factor of
// 0.5 starts at 20.
int LineOffset(TextAnchor alignment, int blockWidth, int lineWidth) {
    return static_cast<int>(static_cast<float>(blockWidth - lineWidth) *
                            HorizontalFactor(alignment));
}

// Straight-alpha "over": a glyph drawn on top of an overlapping one keeps both visible.
void Blend(uint8_t* pixel, Color color, float coverage) {
    float sourceAlpha = coverage * color.a;
    float destAlpha = static_cast<float>(pixel[3]) / 255.0f;
    // White at coverage 0.5 over black at alpha 0.5 gives 0.5 + 0.5 * 0.5 = 0.75, and a colour of
    // 0.5 / 0.75, stored as 170.
    float outAlpha = sourceAlpha + destAlpha * (1 - sourceAlpha);
    // Also keeps the division by outAlpha below from dividing by zero.
    if (outAlpha <= 0) {
        return;
    }
    const float source[3] = {color.r, color.g, color.b};
    for (int c = 0; c < 3; ++c) {
        float dest = static_cast<float>(pixel[c]) / 255.0f;
        float mixed = (source[c] * sourceAlpha + dest * destAlpha * (1 - sourceAlpha)) / outAlpha;
        pixel[c] = static_cast<uint8_t>(std::lround(std::clamp(mixed, 0.0f, 1.0f) * 255));
    }
    pixel[3] = static_cast<uint8_t>(std::lround(std::clamp(outAlpha, 0.0f, 1.0f) * 255));
}

}  // namespace

// Spaces are held back until a word follows them, which is how those before a newline or at the
// end of the text vanish. Text without any characters leaves no lines and a zero size.
TextLayout::TextLayout(std::vector<TextRun> runs, std::optional<int> wrapWidth)
    : runs_(std::move(runs)) {
    enum class Kind { WORD, SPACE, NEWLINE };
    struct Token {
        Kind kind;
        size_t run;
        std::string text;
    };
    std::vector<Token> tokens;
    for (size_t run = 0; run < runs_.size(); ++run) {
        for (char c : runs_[run].text) {
            Kind kind = c == '\n' ? Kind::NEWLINE : c == ' ' ? Kind::SPACE : Kind::WORD;
            // Newlines are not merged, so "\n\n" makes two line breaks. A token does not cross
            // runs, since each run measures with its own font.
            if (kind != Kind::NEWLINE && !tokens.empty() && tokens.back().kind == kind &&
                tokens.back().run == run) {
                tokens.back().text += c;
            } else {
                tokens.push_back({kind, run, std::string(1, c)});
            }
        }
    }
    if (tokens.empty()) {
        return;
    }
    Line line;
    Fragments spaces;
    // Remembers whose font gives the last line its height should that line turn out empty, as
    // after a closing "\n".
    size_t lastRun = tokens.front().run;
    for (size_t i = 0; i < tokens.size();) {
        lastRun = tokens[i].run;
        if (tokens[i].kind == Kind::NEWLINE) {
            Finish(std::exchange(line, {}), tokens[i].run);
            spaces.clear();
            ++i;
        } else if (tokens[i].kind == Kind::SPACE) {
            spaces.emplace_back(tokens[i].run, tokens[i].text);
            ++i;
        } else {
            Fragments word;
            // A word may change style midway: its tokens from several runs are collected together
            // so that wrapping does not split it at the style change.
            for (; i < tokens.size() && tokens[i].kind == Kind::WORD; ++i) {
                word.emplace_back(tokens[i].run, tokens[i].text);
                lastRun = tokens[i].run;
            }
            if (wrapWidth) {
                Place(line, spaces, word, *wrapWidth);
            } else {
                for (const auto& [run, text] : spaces) {
                    Append(line, run, text);
                }
                for (const auto& [run, text] : word) {
                    Append(line, run, text);
                }
            }
            spaces.clear();
        }
    }
    Finish(std::move(line), lastRun);
}

void TextLayout::Append(Line& line, size_t run, const std::string& text) const {
    if (line.pieces.empty() || line.pieces.back().run != run) {
        // A new piece starts where the line currently ends; x stays fixed afterwards, while the
        // width is measured again with each addition.
        line.pieces.push_back({run, {}, line.width, 0});
    }
    Piece& piece = line.pieces.back();
    piece.text += text;
    // Measured whole, so that kerning inside the piece counts as it will be drawn.
    piece.width = runs_[run].font->MeasureWidth(piece.text);
    line.width = piece.x + piece.width;
}

// Adds a word with the spaces before it, trying the current line first, then a fresh line, and
// lastly breaking the word up. It works on copies, so a failed attempt leaves the line untouched.
void TextLayout::Place(Line& line, const Fragments& spaces, const Fragments& word, int wrapWidth) {
    Line candidate = line;
    for (const auto& [run, text] : spaces) {
        Append(candidate, run, text);
    }
    for (const auto& [run, text] : word) {
        Append(candidate, run, text);
    }
    if (candidate.width <= wrapWidth) {
        line = std::move(candidate);
        return;
    }
    // Nothing stands on the line yet, so finishing it would only add a blank one. The leading
    // spaces are kept and broken along with the word.
    if (line.pieces.empty()) {
        Fragments all = spaces;
        all.insert(all.end(), word.begin(), word.end());
        BreakWord(line, all, wrapWidth);
        return;
    }
    // The word moves to the next line and the spaces before it are dropped, so the new line does
    // not start indented.
    Finish(std::exchange(line, {}), word.front().first);
    candidate = {};
    for (const auto& [run, text] : word) {
        Append(candidate, run, text);
    }
    if (candidate.width <= wrapWidth) {
        line = std::move(candidate);
    } else {
        BreakWord(line, word, wrapWidth);
    }
}

// Fills lines character by character. The last part stays in the open line, so the next word can
// still follow it there.
void TextLayout::BreakWord(Line& line, const Fragments& word, int wrapWidth) {
    for (const auto& [run, text] : word) {
        for (size_t i = 0; i < text.size();) {
            size_t length =
                std::min(CodePointLength(static_cast<unsigned char>(text[i])), text.size() - i);
            std::string codePoint = text.substr(i, length);
            i += length;
            Line candidate = line;
            Append(candidate, run, codePoint);
            // A line always takes at least one character, however narrow the width.
            if (candidate.width > wrapWidth && !line.pieces.empty()) {
                Finish(std::exchange(line, {}), run);
                candidate = {};
                Append(candidate, run, codePoint);
            }
            line = std::move(candidate);
        }
    }
}

// Closes a line. The run matters only for a line without pieces, which takes that run's font
// metrics so that a blank line keeps its height.
void TextLayout::Finish(Line line, size_t run) {
    if (line.pieces.empty()) {
        line.height = runs_[run].font->lineHeight();
        line.ascent = runs_[run].font->ascent();
    }
    for (const Piece& piece : line.pieces) {
        line.height = std::max(line.height, runs_[piece.run].font->lineHeight());
        line.ascent = std::max(line.ascent, runs_[piece.run].font->ascent());
    }
    width_ = std::max(width_, line.width);
    height_ += line.height;
    lines_.push_back(std::move(line));
}

std::vector<uint8_t> TextLayout::Rasterize(TextAnchor alignment) const {
    std::vector<uint8_t> rgba(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4, 0);
    int top = 0;
    for (const Line& line : lines_) {
        int left = LineOffset(alignment, width_, line.width);
        for (const Piece& piece : line.pieces) {
            const TextRun& run = runs_[piece.run];
            GlyphCoverage glyphs = run.font->Render(piece.text);
            int originX = left + piece.x;
            // Puts fonts of different sizes on one baseline: with a line ascent of 30, a font
            // whose ascent is 20 starts 10 pixels lower.
            int originY = top + line.ascent - run.font->ascent();
            for (int y = 0; y < glyphs.height; ++y) {
                int destY = originY + y;
                if (destY < 0 || destY >= height_) {
                    continue;
                }
                for (int x = 0; x < glyphs.width; ++x) {
                    int destX = originX + x;
                    uint8_t coverage = glyphs.alpha[static_cast<size_t>(y * glyphs.width + x)];
                    // Glyph pixels reaching outside the block are cut off, because the block is
                    // sized from measured widths and line heights, not from the rendered glyphs.
                    if (coverage == 0 || destX < 0 || destX >= width_) {
                        continue;
                    }
                    Blend(&rgba[(static_cast<size_t>(destY) * static_cast<size_t>(width_) +
                                 static_cast<size_t>(destX)) *
                                4],
                          run.color, static_cast<float>(coverage) / 255.0f);
                }
            }
        }
        top += line.height;
    }
    return rgba;
}

}  // namespace engine
