#include "engine/platform/Localization.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

class LocalizationTest : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }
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
    Localization::SetLanguage("de");
    EXPECT_EQ(Localization::Get("update"), "Update");
}

TEST_F(LocalizationTest, LoadingAddsAndReplacingDropsTheRest) {
    ASSERT_TRUE(Localization::LoadTables(R"({"en":{"a":"A","b":"B"}})"));
    ASSERT_TRUE(Localization::LoadTables(R"({"en":{"b":"B2"},"fr":{"a":"Fa"}})"));
    EXPECT_EQ(Localization::Get("a"), "A");
    EXPECT_EQ(Localization::Get("b"), "B2");
    Localization::SetLanguage("fr");
    EXPECT_EQ(Localization::Get("a"), "Fa");

    ASSERT_TRUE(Localization::ReplaceData(R"({"en":{"c":"C"}})"));
    EXPECT_EQ(Localization::Get("a"), "a");
    EXPECT_EQ(Localization::Get("c"), "C");
}

TEST_F(LocalizationTest, MalformedDataKeepsWhatWasLoaded) {
    ASSERT_TRUE(Localization::LoadTables(R"({"en":{"update":"Update"}})"));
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
    ids.push_back(Localization::AddChangedListener([&] {
        heard.push_back("remover");
        Localization::RemoveChangedListener(second);
        ids.push_back(Localization::AddChangedListener([this] { heard.push_back("late"); }));
    }));
    second = Localization::AddChangedListener([this] { heard.push_back("removed"); });
    Localization::Refresh();
    EXPECT_EQ(heard, (std::vector<std::string>{"remover"}));
}

}  // namespace
}  // namespace engine
