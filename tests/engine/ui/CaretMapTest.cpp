/*
 * Checks how a caret map turns byte offsets in a UTF-8 text into places on its lines, and points
 * on those lines back into offsets. The fixture loads one font, lays the text out with it and
 * builds the map from both. Expected x values are measured with the same font, so no glyph widths
 * are written down here.
 */
#include "engine/ui/CaretMap.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/ui/Font.h"
#include "engine/ui/TextLayout.h"

namespace engine {
namespace {

constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class CaretMapTest : public ::testing::Test {
protected:
    // The font is loaded by its member initialiser before this runs; a fatal failure here keeps
    // the test body from dereferencing a null font.
    void SetUp() override { ASSERT_TRUE(font); }

    CaretMap Map(const std::string& text, std::optional<int> wrapWidth,
                 TextAnchor alignment = TextAnchor::UPPER_LEFT) {
        // The layout is kept in the fixture so that the pointer given to the map outlives this
        // call; the next call destroys it.
        layout.emplace(std::vector<TextRun>{{text, font, Color::White()}}, wrapWidth);
        return CaretMap(text, &*layout, *font, alignment);
    }

    std::shared_ptr<Font> font = Font::Get(kFont, 20);
    std::optional<TextLayout> layout;
};

TEST_F(CaretMapTest, WrappedLinesHoldTheSpacesTheLayoutDropped) {
    // Each word on a line of its own.
    const int wrap = font->MeasureWidth("aaaa");
    CaretMap map = Map("aaa  bbb ccc", wrap);
    ASSERT_EQ(map.lineCount(), 3);
    const int line = font->lineHeight();
    struct Case {
        size_t offset;
        int line;
        int x;
    };
    // The words start at bytes 0, 5 and 9. Offset 4 lies between the first two spaces, and 99 is
    // clamped to the end at 12.
    const Case cases[] = {
        {0, 0, 0},
        {3, 0, font->MeasureWidth("aaa")},
        {4, 0, font->MeasureWidth("aaa ")},
        {5, 1, 0},
        {8, 1, font->MeasureWidth("bbb")},
        {9, 2, 0},
        {12, 2, font->MeasureWidth("ccc")},
        {99, 2, font->MeasureWidth("ccc")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset);
        const CaretMap::Place place = map.Locate(c.offset);
        EXPECT_EQ(place.line, c.line);
        EXPECT_EQ(place.x, c.x);
        EXPECT_EQ(place.top, c.line * line);
        EXPECT_EQ(place.height, line);
    }
    EXPECT_EQ(map.LineStart(1), 5u);
    EXPECT_EQ(map.LineEnd(0), 4u) << "before the space the line wrapped at";
    EXPECT_EQ(map.LineEnd(2), 12u);
    EXPECT_EQ(map.OffsetAt(1, 0), 5u);
    EXPECT_EQ(map.OffsetAt(1, 1000), 8u);
    EXPECT_EQ(map.OffsetAt(5, font->MeasureWidth("c")), 10u) << "past the last line: the last";
}

TEST_F(CaretMapTest, LineBreaksEmptyLinesAndAlignment) {
    // Line breaks sit at bytes 4, 5 and 11, the emoji fills 6 to 9 and z is 10; the last break
    // opens an empty fourth line at 12.
    CaretMap map = Map("ab  \n\n\xF0\x9F\x98\x80z\n", std::nullopt, TextAnchor::UPPER_RIGHT);
    ASSERT_EQ(map.lineCount(), 4);
    EXPECT_EQ(map.LineEnd(0), 4u) << "before the line break";
    EXPECT_EQ(map.Locate(5).line, 1);
    EXPECT_EQ(map.Locate(6).line, 2);
    EXPECT_EQ(map.Locate(12).line, 3) << "after the last line break";
    // Right aligned: every line ends at the widest line's right edge.
    EXPECT_EQ(map.Locate(11).x, map.width());
    EXPECT_EQ(map.Locate(12).x, map.width());
    const int emoji = font->MeasureWidth("\xF0\x9F\x98\x80");
    EXPECT_EQ(map.OffsetAt(2, map.Locate(6).x + emoji / 3), 6u);
    EXPECT_EQ(map.OffsetAt(2, map.Locate(6).x + emoji * 2 / 3), 10u)
        << "the nearest place never splits the emoji";

    // An empty text needs no layout and still gives the caret one line of the font's height.
    CaretMap empty("", nullptr, *font, TextAnchor::MIDDLE_LEFT);
    EXPECT_EQ(empty.lineCount(), 1);
    EXPECT_EQ(empty.height(), font->lineHeight());
    EXPECT_EQ(empty.Locate(0).x, 0);
}

}  // namespace
}  // namespace engine
