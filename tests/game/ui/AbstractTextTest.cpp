/*
 * Tests how text wrappers put formatted and translated text into the Text or RichText component
 * beside them. The fixture loads a small table with two languages, and each key of it plays a
 * part: one exists in both languages, the others in only one, so that missing translations can be
 * provoked. Labels are built inactive and then woken, which is when a default key is translated.
 */
#include "game/ui/AbstractText.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Localization.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/RichTextWrapper.h"
#include "game/ui/TextWrapper.h"
#include "tests/support/LogCapture.h"

namespace game {

namespace {

class AbstractTextTest : public ::testing::Test {
protected:
    // The translation table and the language are static, so each test sets both and the destructor
    // puts them back to "en" and an empty table.
    AbstractTextTest() {
        EXPECT_TRUE(engine::Localization::ReplaceData(
            R"({"en": {"play": "Play", "only_en": "English only"},
                "ru": {"play": "Играть", "only_ru": "Только русский"}})"));
        engine::Localization::SetLanguage("en");
    }
    // The body runs before the members are destroyed, so the app and its labels still exist during
    // this language change.
    ~AbstractTextTest() override {
        engine::Localization::SetLanguage("en");
        EXPECT_TRUE(engine::Localization::ReplaceData("{}"));
    }

    // A label as scenes build it: settings first, then the object wakes up.
    template <class TWrapper, class TLabel>
    TWrapper* Make(const std::string& name, const std::string& key = "") {
        auto* object = engine::GameObject::Create<engine::RectTransform>(name);
        object->SetActive(false);
        object->AddComponent<TLabel>();
        auto* wrapper = object->AddComponent<TWrapper>();
        // The key must be set before the object wakes, because the first translation happens then.
        wrapper->defaultLocalizedText = key;
        object->SetActive(true);
        return wrapper;
    }
    TextWrapper* Label(const std::string& name, const std::string& key = "") {
        return Make<TextWrapper, engine::Text>(name, key);
    }

    engine::Application app;
};

// The value replaces each "{0}" of the pattern, so 2.5 in "{0} of {0}" gives "2.5 of 2.5". An
// empty pattern is itself reset to "{0}", so the value appears unchanged and isn't lost.
TEST_F(AbstractTextTest, FormatsValuesThroughThePattern) {
    TextWrapper* label = Label("Percent");
    label->textFormat = "{0}%";
    label->Text(37);
    EXPECT_EQ(label->text(), "37%");
    EXPECT_EQ(label->Script->text(), "37%");

    label->textFormat = "{0} of {0}";
    label->Text(2.5);
    EXPECT_EQ(label->text(), "2.5 of 2.5");

    label->textFormat.clear();
    label->Text("plain");
    EXPECT_EQ(label->text(), "plain");
    EXPECT_EQ(label->textFormat, "{0}");
}

TEST_F(AbstractTextTest, ColorGoesToTheComponent) {
    TextWrapper* label = Label("Tinted");
    label->SetColor(engine::Color::Black());
    EXPECT_EQ(label->Script->color(), engine::Color::Black());
    EXPECT_EQ(label->color(), engine::Color::Black());
}

TEST_F(AbstractTextTest, DefaultKeyIsTranslatedWhenCreated) {
    TextWrapper* label = Label("Play", "play");
    EXPECT_EQ(label->phraseName, "play");
    EXPECT_EQ(label->text(), "Play");
}

// Of four labels only the one that is enabled and has a Russian text changes. A key known only in
// English, or in no language, leaves the old text in place.
TEST_F(AbstractTextTest, LanguageChangeRetranslatesEnabledLabelsWithATranslation) {
    TextWrapper* play = Label("Play", "play");
    TextWrapper* english = Label("English", "only_en");
    TextWrapper* untranslated = Label("Untranslated");
    untranslated->Text("Score");
    untranslated->phraseName = "no_such_key";
    TextWrapper* disabled = Label("Disabled", "play");
    disabled->SetEnabled(false);

    engine::Localization::SetLanguage("ru");
    EXPECT_EQ(play->text(), "Играть");
    EXPECT_EQ(english->text(), "English only");
    EXPECT_EQ(untranslated->text(), "Score");
    EXPECT_EQ(disabled->text(), "Play");

    // Enabled again, the label listens once more. The language goes back to "en" so that its text
    // is "Play" before the inactive object is tried.
    disabled->SetEnabled(true);
    engine::Localization::SetLanguage("en");
    EXPECT_EQ(play->text(), "Play");
    EXPECT_EQ(disabled->text(), "Play");
    // Deactivating the object mutes the label just as disabling the component does.
    disabled->gameObject()->SetActive(false);
    engine::Localization::SetLanguage("ru");
    EXPECT_EQ(disabled->text(), "Play");
}

// The key is stored even when the lookup fails, while the visible text stays. An empty label would
// hide the gap from the player's view altogether.
TEST_F(AbstractTextTest, MissingTranslationNeverBlanksAFilledLabel) {
    TextWrapper* label = Label("Filled");
    label->Text("Hello");
    label->SetLocalizedText("no_such_key");
    EXPECT_EQ(label->phraseName, "no_such_key");
    EXPECT_EQ(label->text(), "Hello");

    engine::Localization::SetLanguage("ru");
    label->SetLocalizedText("only_ru");
    EXPECT_EQ(label->text(), "Только русский");
}

// The object is active, so the wrapper wakes before there is a Text to find. The lookup must
// therefore happen again when text is set.
TEST_F(AbstractTextTest, WrapperFindsItsComponentOnFirstUse) {
    auto* object = engine::GameObject::Create<engine::RectTransform>("Late");
    auto* wrapper = object->AddComponent<TextWrapper>();
    auto* text = object->AddComponent<engine::Text>();
    wrapper->Text("found");
    EXPECT_EQ(text->text(), "found");
}

TEST_F(AbstractTextTest, RichTextWrapperFormatsAndLogsAMissingComponent) {
    auto* rich = Make<RichTextWrapper, engine::RichText>("Title");
    rich->textFormat = "<b>{0}</b>";
    rich->Text("Animals");
    EXPECT_EQ(rich->Script->text(), "<b>Animals</b>");

    // The capture starts here, so the count covers only the wrapper without a component.
    LogCapture log;
    auto* bare = engine::GameObject::Create<engine::RectTransform>("Bare");
    auto* orphan = bare->AddComponent<RichTextWrapper>();
    orphan->Text("lost");
    EXPECT_EQ(log.Count(engine::LogType::ERROR, "Null RichText component at Bare"), 1u);
    // With no component to hold it, the text is dropped and reading it back gives an empty string.
    EXPECT_EQ(orphan->text(), "");
}

}  // namespace

}  // namespace game
