/*
 * Checks how UTF-8 text is shortened and fitted to a label. The first test compares plain strings.
 * The label tests build a wrapping label of 300 by 100 inside an application, call Fit with a
 * starting and a smallest font size, then read back the text, the font size and the preferred
 * height.
 */
#include "game/ui/TextFit.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Application.h"
#include "engine/ui/Fonts.h"
#include "engine/ui/RectTransform.h"
#include "support/UiTargets.h"

namespace game {

namespace {

TEST(TextFitTest, ShortensByCharactersNotBytes) {
    EXPECT_EQ(TextFit::Shortened("abc", 3), "abc");
    EXPECT_EQ(TextFit::Shortened("abcd", 3), "abc\xE2\x80\xA6");
    // Three two-byte letters with a limit of 2 keep four bytes; the three-byte ellipsis comes on
    // top of the limit.
    EXPECT_EQ(TextFit::Shortened("\xD0\x9A\xD0\xBE\xD1\x82", 2), "\xD0\x9A\xD0\xBE\xE2\x80\xA6");
    EXPECT_EQ(TextFit::Shortened("\xF0\x9F\x90\xB1\xF0\x9F\x90\xB1", 1),
              "\xF0\x9F\x90\xB1\xE2\x80\xA6");
    EXPECT_EQ(TextFit::Shortened("", 0), "");
}

class TextFitLabelTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::GameObject* object = targets.Element("Label", {0, 0, 300, 100});
        object->SetActive(true);
        label = object->AddComponent<engine::Text>();
        label->SetFont(engine::Fonts::DefaultPath());
        label->SetWrap(true);
    }

    // Declared before the targets, so the application exists when they are built and outlives
    // them.
    engine::Application app;
    UiTargets targets;
    engine::Text* label = nullptr;
};

TEST_F(TextFitLabelTest, AFittingTextStaysAsItIs) {
    TextFit::Fit(*label, "A short topic", 40, 40);
    EXPECT_EQ(label->text(), "A short topic");
    EXPECT_EQ(label->fontSize(), 40);
}

TEST_F(TextFitLabelTest, ALongTextShrinksThenIsCutToTheHeight) {
    std::string value;
    for (int i = 0; i < 40; ++i) {
        value += "\xD0\x96\xD0\x96\xD0\x96 ";
    }
    TextFit::Fit(*label, value, 40, 30);
    EXPECT_EQ(label->fontSize(), 30);
    EXPECT_LE(label->preferredHeight(), 100);
    // Guards the subtraction below, which would wrap around for a text under three bytes.
    ASSERT_GE(label->text().size(), 3U);
    EXPECT_EQ(label->text().substr(label->text().size() - 3), "\xE2\x80\xA6");
    // Searching backwards from position 0 can match only at the start, so this tests that the kept
    // part is a prefix of the value.
    EXPECT_EQ(value.rfind(label->text().substr(0, label->text().size() - 3), 0), 0U);

    // Refitted with a short text, the label takes its size back.
    TextFit::Fit(*label, "Short", 40, 30);
    EXPECT_EQ(label->fontSize(), 40);
    EXPECT_EQ(label->text(), "Short");
}

}  // namespace

}  // namespace game
