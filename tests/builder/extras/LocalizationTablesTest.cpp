/*
 * Checks the localization tables in two ways: the authored tables under content/data must be
 * complete for five languages, and small tables written to a temporary folder pin down loading,
 * merging, lookup and error texts. Each test loads a folder into an optional-like result and
 * passes one error string through the calls, so a failed expectation can print the cause. The
 * voice settings are loaded beside the tables in one test, because the keys listed there as spoken
 * need a text in each voice language.
 */
#include "builder/extras/LocalizationTables.h"

#include <gtest/gtest.h>

#include "builder/extras/VoiceOverBuilder.h"
#include "tests/support/TemporaryFolder.h"

namespace builder {

namespace {

// The tests read the real content through a path fixed at build time, so an edit to the authored
// data can fail them without any code change.
const std::filesystem::path kData =
    std::filesystem::path(COLORBOOK_TEST_SOURCE_DIR) / "content" / "data";
// The order counts: the list is compared as a vector with the languages of the voice settings, so
// the same codes in another order would fail.
const std::vector<std::string> kLanguages{"en", "ru", "de", "es", "fr"};

TEST(LocalizationTablesTest, EveryTableHasTheSameKeysInEveryLanguage) {
    std::string error;
    const auto tables = LocalizationTables::Load(kData / "localization", error);
    ASSERT_TRUE(tables) << error;
    // A lower bound lets new table files be added without touching the test, while a folder that
    // yields fewer than two files still fails.
    EXPECT_GE(tables->files().size(), 2u);
    EXPECT_TRUE(tables->CheckComplete(kLanguages, error)) << error;
}

TEST(LocalizationTablesTest, HoldsTheBookTitlesAndEveryKeyTheGameLooksUp) {
    std::string error;
    const auto tables = LocalizationTables::Load(kData / "localization", error);
    ASSERT_TRUE(tables) << error;
    const std::vector<std::string> keys{
        // The book titles.
        "animals", "dinosaurs", "music", "water_world", "princesses", "technics", "monster",
        "professions",
        // The loading screen, the update button, the child data form and support.
        "loading", "completed", "update", "update_description", "server_not_available",
        "age_group_not_selected", "gender_group_not_selected", "no_group_selected",
        "supp_create_request_button", "supp_submit_button", "my_complaint_message",
        "admin_complaint_message"};
    // This proves that the keys are present; the loop below also looks at each text, since a key
    // with an empty string has to fail too.
    EXPECT_TRUE(tables->CheckHas(keys, kLanguages, error)) << error;
    for (const std::string& language : kLanguages) {
        for (const std::string& key : keys) {
            const std::string* text = tables->Find(language, key);
            // A fatal assertion is needed here because the next line dereferences the pointer.
            ASSERT_NE(text, nullptr);
            EXPECT_FALSE(text->empty()) << language << " " << key;
        }
    }
}

TEST(LocalizationTablesTest, EverySpokenKeyHasATextInEveryVoiceLanguage) {
    std::string error;
    const auto tables = LocalizationTables::Load(kData / "localization", error);
    const auto voices = VoiceSettings::Load(kData / "voices.json", error);
    ASSERT_TRUE(tables && voices) << error;
    EXPECT_EQ(voices->Languages(), kLanguages);
    EXPECT_TRUE(tables->CheckHas(voices->spoken, voices->Languages(), error)) << error;
    // The helper's lines and the tutorial's prompts are what the voice store hands out.
    for (const char* key :
         {"voice_start", "box_shake", "box_grow", "box_unpacked", "voice_pet_lobby",
          "voice_pet_catalog", "voice_pet_coloring_instrument", "voice_pet_coloring_color",
          "voice_pet_coloring_slide", "helper_joy_0", "animals"}) {
        // The loop variable is a C string, but std::find compares it with std::string elements, so
        // contents are compared and not addresses.
        EXPECT_NE(std::find(voices->spoken.begin(), voices->spoken.end(), key),
                  voices->spoken.end())
            << key;
    }
}

TEST(LocalizationTablesTest, NamesTheGapsAndTheMalformedTables) {
    struct Case {
        const char* table;
        const char* reason;
    };
    // The first two cases are mirror images: "ru" lacks "b", then "en" lacks "c". Together they
    // show that a key counts as required as soon as one language has it, with no language acting
    // as the reference.
    const Case cases[] = {
        {R"({"en": {"a": "A", "b": "B"}, "ru": {"a": "А"}})", "\"ru\" has no key \"b\""},
        {R"({"en": {"a": "A"}, "ru": {"a": "А", "c": "Ц"}})", "\"en\" has no key \"c\""},
        {R"({"en": {"a": "A"}})", "no texts for \"ru\""},
        {R"({"en": {"a": 1}, "ru": {"a": "А"}})", "\"en\" key \"a\" is not a string"},
        {R"({"en": ["A"]})", "language \"en\" is not an object of texts"},
        {R"({"en": )", "not a JSON object"},
    };
    for (const Case& c : cases) {
        TemporaryFolder folder;
        folder.Write("localization/table.json", c.table);
        std::string error;
        const auto tables = LocalizationTables::Load(folder.path() / "localization", error);
        // A fault may surface while loading or only in the completeness check. When loading gives
        // nothing, the error it left is the one examined below; otherwise the check must fail and
        // supply it.
        if (tables) {
            EXPECT_FALSE(tables->CheckComplete({"en", "ru"}, error)) << c.table;
        }
        // Only a part of the message is matched, so the text around the reason can change freely.
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.table << " gave " << error;
    }
}

TEST(LocalizationTablesTest, ALaterFileWinsAndCopiesKeepTheFolders) {
    TemporaryFolder folder;
    folder.Write("localization/a.json", R"({"en": {"hello": "Hello"}})");
    // Both files define "hello" for "en", so exactly one text can survive: "Hi" from sub/b.json,
    // read after a.json.
    folder.Write("localization/sub/b.json", R"({"en": {"hello": "Hi"}})");
    std::string error;
    const auto tables = LocalizationTables::Load(folder.path() / "localization", error);
    ASSERT_TRUE(tables) << error;
    EXPECT_EQ(*tables->Find("en", "hello"), "Hi");
    // A language without texts gives a null pointer and does not fall back to the English text.
    EXPECT_EQ(tables->Find("ru", "hello"), nullptr);
    ASSERT_TRUE(tables->CopyTo(folder.path() / "package", error)) << error;
    // The copy keeps the path relative to the loaded folder, so b.json lands in package/sub and
    // not directly in package.
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "package" / "sub" / "b.json"));
}

}  // namespace

}  // namespace builder
