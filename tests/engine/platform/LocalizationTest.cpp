/*
 * Tests the lookup of translated texts, the choice of a language, the listeners told about
 * changes, and the loading of tables from a folder. Localization keeps its language, tables and
 * listeners in static state, so the fixture resets the first two before and after a test and
 * removes the listeners it registered. Lookups go from the current language to English and then to
 * the key itself. Loading adds to the tables, while replacing starts them anew.
 */
#include "engine/platform/Localization.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "support/LogCapture.h"
#include "tests/support/TemporaryFolder.h"

namespace engine {
namespace {

class LocalizationTest : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }
    // Listeners go first, because Reset may notify them. They hold a pointer to this fixture, and
    // some refer to locals of a test that has already ended.
    void TearDown() override {
        for (int id : ids) {
            Localization::RemoveChangedListener(id);
        }
        Reset();
    }
    static void Reset() {
        Localization::SetLanguage("en");
        ASSERT_TRUE(Localization::ReplaceData("{}"));
    }
    // Keeps the id for TearDown. The name is captured by value, since the argument is gone by the
    // time the listener runs.
    void Listen(const std::string& name) {
        ids.push_back(Localization::AddChangedListener([this, name] { heard.push_back(name); }));
    }

    std::vector<int> ids;
    std::vector<std::string> heard;
};

TEST_F(LocalizationTest, LooksUpTheCurrentLanguageThenEnglishThenTheKey) {
    ASSERT_TRUE(Localization::LoadTables(
        R"({"en":{"update":"Update","back":"Back"},"ru":{"update":"Обновить","empty":""}})"));
    EXPECT_EQ(Localization::language(), "en");
    EXPECT_EQ(Localization::Get("update"), "Update");
    Localization::SetLanguage("ru");
    EXPECT_EQ(Localization::language(), "ru");
    EXPECT_EQ(Localization::Get("update"), "Обновить");
    EXPECT_EQ(Localization::Get("back"), "Back");
    EXPECT_EQ(Localization::Get("empty"), "") << "an empty translation is still a translation";
    EXPECT_EQ(Localization::Get("missing_key"), "missing_key");
    // There is no German table at all, so English answers.
    Localization::SetLanguage("de");
    EXPECT_EQ(Localization::Get("update"), "Update");
}

TEST_F(LocalizationTest, LoadingAddsAndReplacingDropsTheRest) {
    ASSERT_TRUE(Localization::LoadTables(R"({"en":{"a":"A","b":"B"}})"));
    // Tables are merged key by key: b is overwritten, while a stays from the first call although
    // this English table lacks it.
    ASSERT_TRUE(Localization::LoadTables(R"({"en":{"b":"B2"},"fr":{"a":"Fa"}})"));
    EXPECT_EQ(Localization::Get("a"), "A");
    EXPECT_EQ(Localization::Get("b"), "B2");
    Localization::SetLanguage("fr");
    EXPECT_EQ(Localization::Get("a"), "Fa");

    ASSERT_TRUE(Localization::ReplaceData(R"({"en":{"c":"C"}})"));
    // The language is still French, but its table is gone and the new English one has no a, so the
    // key comes back. The key c is found in English.
    EXPECT_EQ(Localization::Get("a"), "a");
    EXPECT_EQ(Localization::Get("c"), "C");
}

TEST_F(LocalizationTest, MalformedDataKeepsWhatWasLoaded) {
    ASSERT_TRUE(Localization::LoadTables(R"({"en":{"update":"Update"}})"));
    // Covers broken JSON, a wrong shape at each level, and bytes that are not UTF-8. The entry
    // with New is sound in English and wrong in Russian, so applying the languages one by one
    // would leave half of it behind.
    const std::vector<std::string> malformed = {
        "",
        "not json",
        R"({"en":{"update":"Half")",
        "[]",
        R"("text")",
        R"({"en":"Update"})",
        R"({"en":{"update":1}})",
        R"({"en":{"update":null}})",
        R"({"en":{"update":"New"},"ru":{"update":["x"]}})",
        "{\"en\":{\"update\":\"\xff\"}}",
    };
    for (const std::string& text : malformed) {
        EXPECT_FALSE(Localization::ReplaceData(text)) << text;
        EXPECT_FALSE(Localization::LoadTables(text)) << text;
        EXPECT_EQ(Localization::Get("update"), "Update") << text;
    }
}

TEST_F(LocalizationTest, RefreshAndLanguageChangesNotifyListenersInOrder) {
    Listen("first");
    Listen("second");
    Localization::Refresh();
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "second"}));

    heard.clear();
    // Reset left the language at English, so the first call is a change and notifies both
    // listeners once.
    Localization::SetLanguage("ru");
    Localization::SetLanguage("ru");
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "second"}))
        << "setting the same language again is no change";

    heard.clear();
    Localization::RemoveChangedListener(ids[0]);
    Localization::Refresh();
    EXPECT_EQ(heard, (std::vector<std::string>{"second"}));
}

TEST_F(LocalizationTest, ListenerRemovedDuringARefreshIsNotCalled) {
    int second = 0;
    // The id of the second listener is not known until it is added, so the callback reaches it by
    // reference. The remover is registered first and so runs while the other is still waiting. The
    // listener it adds is not called in the same round either.
    ids.push_back(Localization::AddChangedListener([&] {
        heard.push_back("remover");
        Localization::RemoveChangedListener(second);
        ids.push_back(Localization::AddChangedListener([this] { heard.push_back("late"); }));
    }));
    second = Localization::AddChangedListener([this] { heard.push_back("removed"); });
    Localization::Refresh();
    EXPECT_EQ(heard, (std::vector<std::string>{"remover"}));
}

TEST(LocalizationLanguageTest, TheLanguageOfALocaleName) {
    // Territory, encoding and modifier are cut off and the rest is lowercased. Two and three
    // letters pass, while one letter, a long word or a digit gives no language. C and POSIX name
    // no language either.
    const std::pair<const char*, const char*> cases[] = {
        {"de_DE.UTF-8", "de"},
        {"ru_RU", "ru"},
        {"fr", "fr"},
        {"es_ES@euro", "es"},
        {"EN_US.utf8", "en"},
        {"fil_PH.UTF-8", "fil"},
        {"C", ""},
        {"C.UTF-8", ""},
        {"POSIX", ""},
        {"", ""},
        {"e_X", ""},
        {"english_US", ""},
        {"d1_DE", ""},
        {"_DE.UTF-8", ""},
    };
    for (auto [locale, language] : cases) {
        EXPECT_EQ(Localization::LanguageOfLocale(locale), language) << locale;
    }
}

// Sets the locale variables for one test and puts back what was there.
class LocaleEnvironment {
public:
    LocaleEnvironment() {
        for (size_t i = 0; i < kNames.size(); ++i) {
            const char* value = std::getenv(kNames[i]);
            // Copied as text, since a later setenv may change what the pointer refers to. An unset
            // variable is kept apart from an empty one, so that it can be unset again.
            saved_[i] = value ? std::optional<std::string>(value) : std::nullopt;
        }
    }
    ~LocaleEnvironment() {
        for (size_t i = 0; i < kNames.size(); ++i) {
            Set(kNames[i], saved_[i] ? saved_[i]->c_str() : nullptr);
        }
    }
    LocaleEnvironment(const LocaleEnvironment&) = delete;
    LocaleEnvironment& operator=(const LocaleEnvironment&) = delete;

    // A null argument unsets the variable, while an empty string sets it to empty. The cases below
    // use both.
    void Use(const char* all, const char* messages, const char* lang) {
        Set("LC_ALL", all);
        Set("LC_MESSAGES", messages);
        Set("LANG", lang);
    }

private:
    // The constructor and destructor pair these names with saved_ by index.
    static constexpr std::array<const char*, 3> kNames{"LC_ALL", "LC_MESSAGES", "LANG"};
    static void Set(const char* name, const char* value) {
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    std::array<std::optional<std::string>, 3> saved_;
};

TEST(LocalizationLanguageTest, TheOverrideThenTheSystemLocaleThenEnglish) {
    struct Case {
        const char* override;
        const char* all;
        const char* messages;
        const char* lang;
        const char* expected;
    };
    // The first row fills in everything, and the override wins. After it come LC_ALL, LC_MESSAGES
    // and LANG in that order. A value that is unset, empty, C or POSIX is passed over and does not
    // end the search, so C, POSIX, ru_RU.UTF-8 gives ru.
    const Case cases[] = {
        {"ru", "de_DE.UTF-8", "fr_FR", "es_ES", "ru"}, {"", "de_DE.UTF-8", "fr_FR", "es_ES", "de"},
        {"", nullptr, "fr_FR.UTF-8", "es_ES", "fr"},   {"", "", "", "es_ES.UTF-8", "es"},
        {"", "C", "POSIX", "ru_RU.UTF-8", "ru"},       {"", "C.UTF-8", nullptr, nullptr, "en"},
        {"", nullptr, nullptr, nullptr, "en"},
    };
    LocaleEnvironment environment;
    for (const Case& c : cases) {
        environment.Use(c.all, c.messages, c.lang);
        EXPECT_EQ(Localization::ChooseLanguage(c.override), c.expected)
            << c.override << " / " << (c.all ? c.all : "-") << " / "
            << (c.messages ? c.messages : "-") << " / " << (c.lang ? c.lang : "-");
    }
}

class LocalizationPackageTest : public LocalizationTest {
protected:
    void SetUp() override {
        // This override hides the base version, so the shared reset has to be called by hand.
        LocalizationTest::SetUp();
        ASSERT_FALSE(root.path().empty()) << "cannot create a temporary folder";
    }

    TemporaryFolder root{"colorbook-localization"};
};

TEST_F(LocalizationPackageTest, LoadsEveryTableAndSkipsTheMalformedOnes) {
    // The names fix the loading order: a_start.json comes before lobby/c_lobby.json, so the lobby
    // text for back replaces the first one. The broken table between them must not stop the
    // loading, and notes.txt is left out because it is not a .json file.
    root.Write("a_start.json",
               R"({"en":{"loading":"Loading…","back":"Back"},"de":{"loading":"Lädt"}})");
    root.Write("b_broken.json", R"({"en":{"back":"Broken")");
    root.Write("lobby/c_lobby.json", R"({"en":{"back":"Back to lobby"},"ru":{"play":"Играть"}})");
    root.Write("notes.txt", R"({"en":{"loading":"Not a table"}})");
    // Has to exist before the tables are loaded, so that the error about the broken one is
    // counted.
    LogCapture log;
    std::string error;
    ASSERT_TRUE(Localization::LoadPackageTables(root.path(), error)) << error;

    EXPECT_EQ(Localization::Get("loading"), "Loading…");
    EXPECT_EQ(Localization::Get("back"), "Back to lobby") << "later paths win";
    Localization::SetLanguage("ru");
    EXPECT_EQ(Localization::Get("play"), "Играть");
    Localization::SetLanguage("de");
    EXPECT_EQ(Localization::Get("loading"), "Lädt");
    EXPECT_EQ(
        log.Count(engine::LogType::ERROR, "Localization table is malformed and was skipped: " +
                                              (root.path() / "b_broken.json").string()),
        1u);
    // The broken table accounts for the only error, so skipping notes.txt is not reported as one.
    EXPECT_EQ(log.Count(engine::LogType::ERROR), 1u);
}

TEST_F(LocalizationPackageTest, AMissingFolderIsAnError) {
    std::string error;
    EXPECT_FALSE(Localization::LoadPackageTables(root.path() / "missing", error));
    // The message has to name the folder that was not found.
    EXPECT_NE(error.find((root.path() / "missing").string()), std::string::npos) << error;
}

}  // namespace
}  // namespace engine
