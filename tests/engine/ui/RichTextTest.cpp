/*
 * Checks rich text in two stages: a table of markup strings is compared with the spans the parser
 * returns, then labels on a headless canvas are measured, rendered and read back as pixels. The
 * fixture's scene owns the labels and the picture, so a test must call Render before it samples
 * ink. Colours are judged by the average over a band of rows, and the rasterize count tells a
 * redraw of the text from a mere change of tint.
 */
#include "engine/ui/RichText.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/engine/ui/HeadlessCanvas.h"

namespace engine {
namespace {

using Span = RichText::Span;

constexpr Color kRed{1, 0, 0, 1};
// Carries the same bytes as the markup #00ff0080; the alpha 0x80 is 128 of 255, a little over one
// half.
constexpr Color kHalfGreen = Color::FromRgba(0x00FF0080);

// The defaults describe text outside any tag: no colour of its own, size 0 and not bold.
Span S(const char* text, std::optional<Color> color = std::nullopt, int size = 0,
       bool bold = false) {
    return {text, color, size, bold};
}

TEST(RichTextParseTest, TagsNestAndBrokenTagsStayText) {
    struct Case {
        const char* markup;
        std::vector<Span> spans;
    };
    // An inner tag changes its own attribute and keeps the outer ones, and closing it brings the
    // outer value back. A valid tag left open holds to the end of the text. An unknown tag, a bad
    // value or a stray closing tag stays as characters and joins the text around it in one span,
    // while an empty pair yields no span.
    const Case cases[] = {
        {"plain", {S("plain")}},
        {"", {}},
        {"a<color=#FF0000>red</color>b", {S("a"), S("red", kRed), S("b")}},
        {"<color=#00ff0080>x</color>", {S("x", kHalfGreen)}},
        {"<size=40>big</size>", {S("big", std::nullopt, 40)}},
        {"<b>bold</b>", {S("bold", std::nullopt, 0, true)}},
        {"<color=#FF0000>r<b>rb<size=10>rbs</size></b></color>",
         {S("r", kRed), S("rb", kRed, 0, true), S("rbs", kRed, 10, true)}},
        {"<color=#FF0000>r<color=#00FF0080>g</color>r</color>",
         {S("r", kRed), S("g", kHalfGreen), S("r", kRed)}},
        {"<b></b>x", {S("x")}},
        {"<i>x</i>", {S("<i>x</i>")}},
        {"</b>x", {S("</b>x")}},
        {"<color=#FF00>x</color>", {S("<color=#FF00>x</color>")}},
        {"<color=red>x", {S("<color=red>x")}},
        {"<size=0>x<size=-3>y<size=1a>z", {S("<size=0>x<size=-3>y<size=1a>z")}},
        {"<size=>x</size>", {S("<size=>x</size>")}},
        {"a < b <b>c", {S("a < b "), S("c", std::nullopt, 0, true)}},
        {"<b>open", {S("open", std::nullopt, 0, true)}},
        {"x<", {S("x<")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.markup);
        EXPECT_EQ(RichText::Parse(c.markup), c.spans);
    }
}

class RichTextTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(scene.opened) << scene.error; }

    RichText* Label(const std::string& text) {
        auto* label = scene.Element("Label", {0, 0, 200, 100})->AddComponent<RichText>();
        label->SetFont(HeadlessCanvas::kFont);
        label->SetFontSize(40);
        label->SetText(text);
        return label;
    }

    // The mean colour of the pixels the glyphs covered in a band of rows.
    render_test::Rgba InkIn(int fromY, int toY) {
        long sums[3] = {0, 0, 0};
        long count = 0;
        for (int y = fromY; y < toY; ++y) {
            for (int x = 0; x < HeadlessCanvas::kWidth; ++x) {
                render_test::Rgba p = scene.At(x, y);
                // Ink is what sums below 600 out of 765: pure red gives 255 and counts, a bright
                // background or a faint glyph edge does not.
                if (p.r + p.g + p.b < 600) {
                    sums[0] += p.r;
                    sums[1] += p.g;
                    sums[2] += p.b;
                    ++count;
                }
            }
        }
        // A band without ink gives a default colour instead of a division by zero.
        if (count == 0) {
            return {};
        }
        return {static_cast<int>(sums[0] / count), static_cast<int>(sums[1] / count),
                static_cast<int>(sums[2] / count), 255};
    }

    HeadlessCanvas scene;
};

TEST_F(RichTextTest, TagsChangeTheMeasurements) {
    RichText* label = Label("word");
    float width = label->preferredWidth();
    float height = label->preferredHeight();
    label->SetText("<b>word</b>");
    EXPECT_GT(label->preferredWidth(), width);
    label->SetText("<size=80>word</size>");
    EXPECT_GT(label->preferredHeight(), 1.5f * height);
    label->SetText("<color=#FF0000>word</color>");
    EXPECT_FLOAT_EQ(label->preferredWidth(), width);
}

TEST_F(RichTextTest, SpanColourIsBakedAndTheComponentColourTints) {
    RichText* label = Label("<color=#FF0000>MMM</color>");
    scene.Render();
    render_test::Rgba ink = InkIn(0, HeadlessCanvas::kHeight);
    EXPECT_GT(ink.r, 200);
    EXPECT_LT(ink.g, 150);

    // Blue times the red already in the glyphs leaves almost no light, so red drops, and the count
    // of 1 shows that the tint needed no new rasterization.
    label->SetColor(Color{0, 0, 1, 1});
    scene.Render();
    ink = InkIn(0, HeadlessCanvas::kHeight);
    EXPECT_LT(ink.r, 150);
    EXPECT_EQ(label->rasterizeCount(), 1);
}

TEST_F(RichTextTest, GradientShadesTheGlyphsFromTopToBottom) {
    RichText* label = Label("MMM");
    label->SetGradient(kRed, Color{0, 0, 1, 1});
    scene.Render();
    // Rows count upward from the bottom, so the higher band holds the upper part of the glyphs.
    render_test::Rgba top = InkIn(55, 70);
    render_test::Rgba bottom = InkIn(30, 45);
    EXPECT_GT(top.r, top.b);
    EXPECT_GT(bottom.b, bottom.r);
    EXPECT_EQ(label->rasterizeCount(), 1);

    // Taking the gradient away costs a second rasterization. Black ink then has equal red and blue
    // in both bands, within rounding.
    label->ClearGradient();
    label->SetColor(Color::Black());
    scene.Render();
    EXPECT_EQ(label->rasterizeCount(), 2);
    EXPECT_NEAR(InkIn(55, 70).r, InkIn(55, 70).b, 3);
    EXPECT_NEAR(InkIn(30, 45).r, InkIn(30, 45).b, 3);
}

}  // namespace
}  // namespace engine
