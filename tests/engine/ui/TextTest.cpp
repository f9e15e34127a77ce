/*
 * Exercises the text component on a headless canvas: its defaults, its preferred size, when it
 * rasterizes again and where its pixels land. Each test has a scene of its own, in which a helper
 * creates black labels at size 20. Tests of drawing change a property, render the scene and then
 * read the rasterize count, the draw calls or the pixels, whereas preferred sizes are read without
 * rendering.
 */
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Fonts.h"
#include "tests/engine/ui/HeadlessCanvas.h"
#include "tests/support/LogCapture.h"

namespace engine {
namespace {

class TextTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp makes the framework skip the test body, so no test draws on a scene
    // that did not open.
    void SetUp() override { ASSERT_TRUE(scene.opened) << scene.error; }

    Text* Label(const std::string& text, Rect at = {20, 30, 160, 40}) {
        auto* label = scene.Element("Label", at)->AddComponent<Text>();
        label->SetFont(HeadlessCanvas::kFont);
        label->SetFontSize(20);
        label->SetColor(Color::Black());
        label->SetText(text);
        return label;
    }

    // The cast is unchecked, so the component must sit on an object with a RectTransform, as the
    // canvas elements here do.
    RectTransform& RectOf(Component* component) {
        return static_cast<RectTransform&>(component->transform());
    }

    // Pixels darker than the white background, inside and outside the rectangle.
    std::pair<int, int> DarkPixels(Rect inside) {
        int in = 0;
        int out = 0;
        for (int y = 0; y < HeadlessCanvas::kHeight; ++y) {
            for (int x = 0; x < HeadlessCanvas::kWidth; ++x) {
                // Red alone is enough to tell black glyphs from the white background. Faintly
                // covered edge pixels stay at 128 or above and count as background.
                if (scene.At(x, y).r < 128) {
                    // Testing the pixel's centre puts it clearly on one side: for a rectangle
                    // starting at x = 20, pixel 19 is tested at 19.5 and lies outside, pixel 20 at
                    // 20.5 and lies inside.
                    ++(inside.Contains({x + 0.5f, y + 0.5f}) ? in : out);
                }
            }
        }
        return {in, out};
    }

    HeadlessCanvas scene;
};

TEST_F(TextTest, DefaultsToThePackageFontMiddleCentreAndSize32) {
    auto* label = scene.Element("Label", {0, 0, 10, 10})->AddComponent<Text>();
    EXPECT_EQ(label->font(), Fonts::DefaultPath());
    EXPECT_EQ(label->fontSize(), 32);
    EXPECT_EQ(label->alignment(), TextAnchor::MIDDLE_CENTER);
    EXPECT_FALSE(label->wrap());
}

TEST_F(TextTest, PreferredSizeFollowsTextAndWrapping) {
    Text* label = Label("Coloring");
    float shortWidth = label->preferredWidth();
    float oneLine = label->preferredHeight();
    EXPECT_GT(shortWidth, 0);
    EXPECT_GT(oneLine, 0);
    label->SetText("Coloring book pages");
    EXPECT_GT(label->preferredWidth(), shortWidth);

    RectOf(label).SetSizeDelta({60, 40});
    // Without wrapping, the narrow rectangle must not affect the height.
    EXPECT_FLOAT_EQ(label->preferredHeight(), oneLine);
    label->SetWrap(true);
    // A width of 60 puts the three words on at least three lines. The preferred width still
    // ignores the wrap and stays above 60.
    EXPECT_GE(label->preferredHeight(), 3 * oneLine);
    EXPECT_GT(label->preferredWidth(), 60);
    label->SetText("two\nlines");
    // 160 is wide enough for either word, so the newline alone makes the two lines.
    RectOf(label).SetSizeDelta({160, 40});
    EXPECT_FLOAT_EQ(label->preferredHeight(), 2 * oneLine);
}

TEST_F(TextTest, UnchangedLabelRasterizesOnceAndTintChangesNeverAgain) {
    Text* label = Label("Page 1");
    GameObject* group = scene.Element("Group", {0, 0, 200, 100});
    label->gameObject()->SetParent(group);
    auto* fade = group->AddComponent<CanvasGroup>();
    // Over the 30 frames the colour alternates, the group's alpha falls from 1 to about 0.52 and
    // the same text is set again. None of these may cost another rasterization.
    for (int frame = 0; frame < 30; ++frame) {
        label->SetColor(frame % 2 ? Color::Black() : Color{1, 0, 0, 0.5f});
        fade->SetAlpha(1 - static_cast<float>(frame) / 60);
        label->SetText("Page 1");
        scene.Render();
    }
    EXPECT_EQ(label->rasterizeCount(), 1);

    label->SetText("Page 2");
    // The first render picks up the new text and the second must reuse it, so the count goes from
    // 1 to 2 and not to 3.
    scene.Render();
    scene.Render();
    EXPECT_EQ(label->rasterizeCount(), 2);
}

TEST_F(TextTest, LayoutChangesRasterizeAgain) {
    Text* label = Label("Page 1");
    scene.Render();
    int count = 1;
    // Renders twice after a change, so it catches both a change that is missed and one that
    // rasterizes on every frame. The local count moves on by one per call and has to match the
    // label's.
    auto expectOneMore = [&](const char* what) {
        scene.Render();
        scene.Render();
        EXPECT_EQ(label->rasterizeCount(), ++count) << what;
    };
    label->SetFontSize(24);
    expectOneMore("size");
    label->SetAlignment(TextAnchor::UPPER_LEFT);
    expectOneMore("alignment");
    label->SetFont("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");
    expectOneMore("font");
    label->SetWrap(true);
    expectOneMore("wrap");
    RectOf(label).SetSizeDelta({120, 40});
    expectOneMore("wrap width");
    // The label's own size stays the same, but its glyphs cover twice as many pixels each way, so
    // the old raster no longer fits.
    label->transform().SetLocalScale({2, 2, 1});
    expectOneMore("pixel scale");

    label->SetWrap(false);
    expectOneMore("no wrap");
    // The width is an input to the layout only while wrapping is on, so this resize must leave the
    // count alone.
    RectOf(label).SetSizeDelta({100, 40});
    scene.Render();
    EXPECT_EQ(label->rasterizeCount(), count) << "width without wrapping";
}

TEST_F(TextTest, DarkGlyphsInsideTheRectangleOnly) {
    const Rect at{20, 30, 160, 40};
    Label("Hello", at);
    scene.Render();
    ASSERT_TRUE(scene.readOk);
    auto [in, out] = DarkPixels(at);
    EXPECT_GT(in, 30);
    EXPECT_EQ(out, 0);
}

TEST_F(TextTest, AlignmentPlacesTheTextInTheRectangle) {
    const Rect at{0, 0, 200, 100};
    Text* label = Label("Hi", at);
    struct Case {
        TextAnchor anchor;
        Rect region;
    };
    // The y axis points up: in a rectangle 100 high, the upper region spans 60 to 100 and the
    // lower one 0 to 40. The middle region is centred on (100, 50).
    const Case cases[] = {
        {TextAnchor::UPPER_LEFT, {0, 60, 40, 40}},
        {TextAnchor::MIDDLE_CENTER, {80, 30, 40, 40}},
        {TextAnchor::LOWER_RIGHT, {160, 0, 40, 40}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.anchor));
        label->SetAlignment(c.anchor);
        scene.Render();
        auto [in, out] = DarkPixels(c.region);
        EXPECT_GT(in, 10);
        // The same label moves from anchor to anchor, so a zero here also shows that nothing
        // remains of its previous place.
        EXPECT_EQ(out, 0);
    }
}

TEST_F(TextTest, EmptyTextDrawsNothing) {
    Text* label = Label("");
    scene.Render();
    EXPECT_EQ(label->rasterizeCount(), 0);
    EXPECT_EQ(scene.renderer.drawCalls(), 0);
}

TEST_F(TextTest, MissingFontIsLoggedOnceAndDrawsNothing) {
    LogCapture log;
    // Each path is reported once per run, so every repetition of the test needs its own.
    static int repetition = 0;
    const std::string path = "/nonexistent/fonts/Missing" + std::to_string(++repetition) + ".ttf";
    // The first label stays in the scene while the second is added at another size, and there are
    // four renders in all. A single log entry therefore means one report per path, not per label,
    // size or frame.
    for (const char* text : {"first", "second"}) {
        Text* label = Label(text);
        label->SetFont(path);
        label->SetFontSize(text[0] == 'f' ? 20 : 30);
        scene.Render();
        scene.Render();
        EXPECT_EQ(label->rasterizeCount(), 0);
        EXPECT_EQ(label->preferredWidth(), 0);
    }
    EXPECT_EQ(scene.renderer.drawCalls(), 0);
    ASSERT_EQ(log.Count(LogType::ERROR), 1u);
    EXPECT_TRUE(log.messages()[0].text.starts_with("Cannot load font " + path + ": "))
        << log.messages()[0].text;
}

}  // namespace
}  // namespace engine
