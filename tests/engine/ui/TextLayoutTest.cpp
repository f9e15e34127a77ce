/*
 * Measures, wraps and rasterizes real text through the layout class and checks the results. One
 * helper builds each layout with the same font at size 20, and another glues a line's pieces back
 * into a string to compare. Sizes are checked against other layouts or the wrap width instead of
 * fixed glyph measurements.
 */
#include "engine/ui/TextLayout.h"

#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {

constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kSentence = "the quick brown fox jumps over the lazy dog";

TextLayout Lay(const std::string& text, std::optional<int> wrapWidth = std::nullopt) {
    auto font = Font::Get(kFont, 20);
    // EXPECT is used because ASSERT can't return from a function with a result; if the font is
    // missing, this is the first failure to look at.
    EXPECT_TRUE(font);
    return TextLayout({{text, font, Color::White()}}, wrapWidth);
}

std::string LineText(const TextLayout::Line& line) {
    std::string text;
    for (const auto& piece : line.pieces) {
        text += piece.text;
    }
    return text;
}

TEST(TextLayoutTest, LongerTextIsWider) {
    EXPECT_GT(Lay("ab").width(), Lay("a").width());
    EXPECT_GT(Lay("ab ab").width(), Lay("ab").width());
    EXPECT_EQ(Lay("").lines().size(), 0u);
    EXPECT_EQ(Lay("").width(), 0);
}

TEST(TextLayoutTest, NewlinesBreakLinesAndEachLineHasHeight) {
    struct Case {
        const char* text;
        size_t lines;
    };
    // A newline separates lines instead of ending them, so the count is newlines plus one:
    // "one\n\ntwo" has an empty middle line and "one\n" an empty last one. Empty text is the
    // exception, with no lines at all.
    const Case cases[] = {{"one", 1}, {"one\ntwo", 2}, {"one\n\ntwo", 3}, {"one\n", 2}};
    int lineHeight = Lay("one").height();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TextLayout layout = Lay(c.text);
        EXPECT_EQ(layout.lines().size(), c.lines);
        EXPECT_EQ(layout.height(), lineHeight * static_cast<int>(c.lines));
    }
    EXPECT_EQ(LineText(Lay("one\ntwo").lines()[1]), "two");
}

TEST(TextLayoutTest, WrapsWordsWithinTheWidth) {
    TextLayout unwrapped = Lay(kSentence);
    ASSERT_EQ(unwrapped.lines().size(), 1u);
    for (int width : {250, 150, 90}) {
        SCOPED_TRACE(width);
        TextLayout wrapped = Lay(kSentence, width);
        EXPECT_GT(wrapped.lines().size(), 1u);
        EXPECT_GT(wrapped.height(), unwrapped.height());
        std::string joined;
        for (const auto& line : wrapped.lines()) {
            EXPECT_LE(line.width, width);
            std::string text = LineText(line);
            EXPECT_NE(text.front(), ' ');
            EXPECT_NE(text.back(), ' ');
            // Joining the lines with one space each must give the sentence back, which shows that
            // a break swallows just its space and neither loses nor repeats a word.
            joined += (joined.empty() ? "" : " ") + text;
        }
        EXPECT_EQ(joined, kSentence);
    }
    EXPECT_LT(Lay(kSentence, 90).lines().size(), Lay(kSentence, 60).lines().size());
    EXPECT_EQ(Lay(kSentence, 10000).lines().size(), 1u);
}

TEST(TextLayoutTest, OverlongWordBreaksBetweenCharacters) {
    TextLayout layout = Lay("a unbreakablewordhere b", 60);
    std::string joined;
    for (const auto& line : layout.lines()) {
        EXPECT_LE(line.width, 60);
        joined += LineText(line);
    }
    // A space kept inside a line would show up here, so "a" and "b" stand on lines of their own.
    // The long word needs at least two more, hence the minimum of 4.
    EXPECT_EQ(joined, "aunbreakablewordhereb");
    EXPECT_GE(layout.lines().size(), 4u);

    // Narrower than one character: one character a line, whatever its width.
    TextLayout narrow = Lay("Жук", 1);
    // The three letters take six bytes in UTF-8, so three lines prove that breaks fall between
    // characters, not bytes.
    ASSERT_EQ(narrow.lines().size(), 3u);
    EXPECT_EQ(LineText(narrow.lines()[0]), "Ж");
    EXPECT_GT(narrow.lines()[0].width, 1);
}

TEST(TextLayoutTest, RasterizesWhiteCoverageAlignedPerLine) {
    TextLayout layout = Lay("WWWW\ni");
    auto rgba = layout.Rasterize(TextAnchor::UPPER_RIGHT);
    ASSERT_EQ(rgba.size(), static_cast<size_t>(layout.width() * layout.height() * 4));
    int secondLineTop = layout.lines()[0].height;
    int leftmostInk = layout.width();
    for (int y = secondLineTop; y < layout.height(); ++y) {
        for (int x = 0; x < layout.width(); ++x) {
            const uint8_t* pixel = &rgba[static_cast<size_t>((y * layout.width() + x) * 4)];
            if (pixel[3] > 0) {
                EXPECT_EQ(pixel[0], 255);
                leftmostInk = std::min(leftmostInk, x);
            }
        }
    }
    EXPECT_GT(leftmostInk, layout.width() - layout.lines()[1].width - 2);
    EXPECT_LT(leftmostInk, layout.width());
}

}  // namespace
}  // namespace engine
