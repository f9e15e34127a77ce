/*
 * Checks that preferences survive in preferences.json inside the current data folder, and what
 * happens when the file is damaged or cannot be written. Setters change values in memory, Save
 * carries them to the file, and Reload drops the memory so that later getters see the file again;
 * many of the tests follow that order. The fixture points the process-wide Paths at a fresh folder
 * and captures the log, because several tests count messages as well as values. A test that writes
 * the file by hand must call Reload afterwards, or the getters could still answer from memory.
 */
#include "engine/platform/Preferences.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/platform/Paths.h"
#include "support/LogCapture.h"
#include "tests/support/TemporaryFolder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The stream closes on return, so the text is complete on disk before a following Reload.
void WriteAll(const fs::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
}

std::vector<std::string> FolderEntries(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    // Directory iteration has no fixed order; sorting lets the result be compared with a literal
    // list.
    std::sort(names.begin(), names.end());
    return names;
}

class PreferencesTest : public ::testing::Test {
protected:
    void SetUp() override {
        previous = Paths::dataFolder();
        ASSERT_FALSE(folder.path().empty()) << "cannot create a temporary folder";
        std::string error;
        ASSERT_TRUE(Paths::SetDataFolder(folder.path(), error)) << error;
        // Preferences are static, so values set by the previous test would otherwise still be in
        // memory.
        Preferences::Reload();
    }
    void TearDown() override {
        // A test can leave early through a failed ASSERT or a skip while the folder is still
        // read-only. Without write permission its entries could not be deleted.
        fs::permissions(folder.path(), fs::perms::owner_all);
        // Drops what the test left in memory before Paths moves back to the earlier folder.
        Preferences::Reload();
        std::string error;
        if (!previous.empty()) {
            EXPECT_TRUE(Paths::SetDataFolder(previous, error)) << error;
        }
    }

    fs::path file() const { return folder.path() / "preferences.json"; }

    fs::path previous;
    TemporaryFolder folder{"colorbook-prefs"};
    // As a member it is constructed before SetUp runs, so messages logged there are counted too.
    LogCapture log;
};

TEST_F(PreferencesTest, ValuesOfEveryKindSurviveAReload) {
    Preferences::SetInt("max", std::numeric_limits<int32_t>::max());
    Preferences::SetInt("min", std::numeric_limits<int32_t>::min());
    Preferences::SetFloat("half", 0.5f);
    Preferences::SetFloat("whole", 2.0f);
    // This is the smallest normal float. Written with too few digits it would come back as a
    // different value.
    Preferences::SetFloat("tiny", 1.17549435e-38f);
    Preferences::SetString("text", "Кот \"в\" сапогах\n\t🐱");
    Preferences::SetString("empty", "");
    ASSERT_TRUE(Preferences::Save());
    Preferences::Reload();

    EXPECT_EQ(Preferences::GetInt("max"), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(Preferences::GetInt("min"), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(Preferences::GetFloat("half"), 0.5f);
    // A whole float must stay a float, not come back as an integer.
    EXPECT_EQ(Preferences::GetFloat("whole", -1), 2.0f);
    // The stored kind decides: 2.0 was set as a float, so reading it as an int gives the default
    // and not 2.
    EXPECT_EQ(Preferences::GetInt("whole", -1), -1);
    EXPECT_EQ(Preferences::GetFloat("tiny"), 1.17549435e-38f);
    EXPECT_EQ(Preferences::GetString("text"), "Кот \"в\" сапогах\n\t🐱");
    EXPECT_TRUE(Preferences::HasKey("empty"));
    EXPECT_EQ(Preferences::GetString("empty", "default"), "");
    EXPECT_EQ(log.Count(LogType::WARNING) + log.Count(LogType::ERROR), 0u);
}

TEST_F(PreferencesTest, FileMapsEachKeyToItsTaggedValue) {
    Preferences::SetInt("a", 3);
    Preferences::SetFloat("b", 0.25f);
    Preferences::SetString("c", "x");
    ASSERT_TRUE(Preferences::Save());
    // Both sides are parsed, so spacing and key order do not matter. 0.25 is exact in binary, so
    // the float picks up no extra digits on its way through text.
    EXPECT_EQ(nlohmann::json::parse(ReadAll(file())),
              nlohmann::json::parse(R"({"a": {"i": 3}, "b": {"f": 0.25}, "c": {"s": "x"}})"));
}

TEST_F(PreferencesTest, InTheBackgroundTheLatestTextReachesTheFileByFlush) {
    Preferences::WriteInBackground(true);
    // Saves may come faster than the writes. Intermediate counts may be skipped, but an older text
    // must not land after a newer one, so the file has to hold 50.
    for (int i = 1; i <= 50; ++i) {
        Preferences::SetInt("count", i);
        ASSERT_TRUE(Preferences::Save());
    }
    // In this mode a successful Save does not mean that the file is written yet, so it is read
    // only after Flush.
    Preferences::Flush();
    EXPECT_EQ(nlohmann::json::parse(ReadAll(file())),
              nlohmann::json::parse(R"({"count": {"i": 50}})"));
    Preferences::SetInt("count", 51);
    ASSERT_TRUE(Preferences::Save());
    // There is no Flush before this. If switching back did not wait, Reload could still read 50
    // from the file.
    Preferences::WriteInBackground(false);
    Preferences::Reload();
    EXPECT_EQ(Preferences::GetInt("count"), 51) << "switching back waits for the write";
}

TEST_F(PreferencesTest, ValueOfAnotherKindReadsAsTheDefault) {
    Preferences::SetInt("int", 5);
    Preferences::SetFloat("float", 1.5f);
    Preferences::SetString("text", "7");
    // Kinds are not converted into each other: the int 5 does not read as 5.0, nor the text "7" as
    // 7.
    EXPECT_EQ(Preferences::GetFloat("int", -1), -1);
    EXPECT_EQ(Preferences::GetString("int", "d"), "d");
    EXPECT_EQ(Preferences::GetInt("float", -1), -1);
    EXPECT_EQ(Preferences::GetString("float"), "");
    EXPECT_EQ(Preferences::GetInt("text"), 0);
    EXPECT_EQ(Preferences::GetFloat("text"), 0);
    EXPECT_EQ(Preferences::GetInt("missing", 9), 9);
    // Writing another kind replaces the value.
    Preferences::SetString("int", "now text");
    // A key holds one value of one kind, so the text removes the int 5 instead of standing beside
    // it.
    EXPECT_EQ(Preferences::GetInt("int", -1), -1);
    EXPECT_EQ(Preferences::GetString("int"), "now text");
}

TEST_F(PreferencesTest, DeletionsAreSavedToo) {
    Preferences::SetInt("keep", 1);
    Preferences::SetInt("drop", 2);
    ASSERT_TRUE(Preferences::Save());
    Preferences::DeleteKey("drop");
    // Deleting a key that does not exist must be harmless and must not disturb the Save after it.
    Preferences::DeleteKey("never there");
    ASSERT_TRUE(Preferences::Save());
    Preferences::Reload();
    EXPECT_TRUE(Preferences::HasKey("keep"));
    EXPECT_FALSE(Preferences::HasKey("drop"));

    Preferences::DeleteAll();
    EXPECT_FALSE(Preferences::HasKey("keep"));
    // A deletion has to count as a change. If this Save found nothing to write, "keep" would
    // return with the Reload.
    ASSERT_TRUE(Preferences::Save());
    Preferences::Reload();
    EXPECT_FALSE(Preferences::HasKey("keep"));
}

TEST_F(PreferencesTest, ReloadDropsUnsavedChanges) {
    Preferences::SetInt("saved", 1);
    ASSERT_TRUE(Preferences::Save());
    Preferences::SetInt("unsaved", 2);
    Preferences::Reload();
    EXPECT_TRUE(Preferences::HasKey("saved"));
    EXPECT_FALSE(Preferences::HasKey("unsaved"));
}

TEST_F(PreferencesTest, AFolderInTheFilesPlaceReadsAsEmptyAndDoesNotStopTheGame) {
    fs::create_directory(file());
    // The folder was planted after the Reload in SetUp, so the warning expected below shows that
    // the file is read on first use and not by Reload itself.
    EXPECT_EQ(Preferences::GetInt("IsSoundOn", 7), 7);
    EXPECT_EQ(
        log.CountContaining(LogType::WARNING, "Cannot read preferences from " + file().string()),
        1u);
    Preferences::SetInt("IsSoundOn", 1);
    EXPECT_FALSE(Preferences::Save()) << "a folder cannot be replaced by the file";
    EXPECT_EQ(Preferences::GetInt("IsSoundOn"), 1) << "kept in memory";

    // The change is still pending and reaches the file once the folder has gone.
    fs::remove(file());
    EXPECT_TRUE(Preferences::Save());
    Preferences::Reload();
    EXPECT_EQ(Preferences::GetInt("IsSoundOn"), 1);
}

// A folder named like the temporary file of the old way of saving once stopped every save.
TEST_F(PreferencesTest, AFolderInTheTemporaryFilesPlaceDoesNotStopSaving) {
    Preferences::SetInt("a", 1);
    ASSERT_TRUE(Preferences::Save());
    // Writing through this fixed name would fail, since a directory cannot be opened for writing.
    fs::create_directory(folder.path() / "preferences.json.tmp");
    Preferences::SetInt("a", 2);
    ASSERT_TRUE(Preferences::Save());
    EXPECT_EQ(log.Count(LogType::ERROR), 0u);
    Preferences::Reload();
    EXPECT_EQ(Preferences::GetInt("a"), 2);
}

TEST_F(PreferencesTest, MalformedFileIsKeptAsideAndReadAsEmpty) {
    const std::vector<std::string> cases = {
        R"({"a": {"i": 1)",      // truncated
        "",                      // empty
        R"([{"a": {"i": 1}}])",  // another shape
        R"("text")",
        "42",
        "null",
        "{\"a\": {\"s\": \"\xff\xfe\"}}",  // not UTF-8
        R"({"a": {"i": 1}} trailing)",
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text);
        // Each case expects exactly one warning and its own set-aside copy, so the messages and
        // the .corrupt file of the previous case must go first.
        log.Clear();
        fs::remove(folder.path() / "preferences.json.corrupt");
        WriteAll(file(), text);
        Preferences::Reload();

        // This lookup is what makes the file be read, so it has to come before the checks on the
        // log and on the set-aside copy.
        EXPECT_FALSE(Preferences::HasKey("a"));
        EXPECT_EQ(log.Count(LogType::WARNING), 1u);
        // The copy must match byte for byte, including the bytes that are not UTF-8, so that
        // nothing of the player's file is lost.
        EXPECT_EQ(ReadAll(folder.path() / "preferences.json.corrupt"), text);
        // The damaged file is moved, not copied, which leaves the name free for the next Save.
        EXPECT_FALSE(fs::exists(file()));

        Preferences::SetInt("b", 1);
        ASSERT_TRUE(Preferences::Save());
        Preferences::Reload();
        EXPECT_EQ(Preferences::GetInt("b"), 1);
    }
}

TEST_F(PreferencesTest, MalformedMembersAreSkipped) {
    // The file as a whole is a valid object, so only its bad members are dropped. 2147483648 is
    // one above the int32 maximum and -2147483649 one below the minimum; 1e300 does not fit a
    // float, and 1.5 is not cut down to 1. A float tag does accept the integer 3.
    WriteAll(file(), R"({
        "good": {"i": 1},
        "lowest": {"i": -2147483648},
        "number": {"f": 3},
        "bare": 5,
        "textInt": {"i": "1"},
        "twoTags": {"i": 1, "s": "x"},
        "noTag": {},
        "unknownTag": {"b": true},
        "tooBig": {"i": 2147483648},
        "tooSmall": {"i": -2147483649},
        "fraction": {"i": 1.5},
        "beyondFloat": {"f": 1e300},
        "nullFloat": {"f": null},
        "numberText": {"s": 1}
    })");
    Preferences::Reload();
    EXPECT_EQ(Preferences::GetInt("good"), 1);
    EXPECT_EQ(Preferences::GetInt("lowest"), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(Preferences::GetFloat("number"), 3.0f);
    for (const char* key : {"bare", "textInt", "twoTags", "noTag", "unknownTag", "tooBig",
                            "tooSmall", "fraction", "beyondFloat", "nullFloat", "numberText"}) {
        EXPECT_FALSE(Preferences::HasKey(key)) << key;
    }
    // Of the 14 members 3 are good, and each of the other 11 gives one warning.
    EXPECT_EQ(log.Count(LogType::WARNING), 11u);
    EXPECT_FALSE(fs::exists(folder.path() / "preferences.json.corrupt"));
}

TEST_F(PreferencesTest, SaveReplacesTheFileLeavingNoTemporaryFile) {
    Preferences::SetInt("a", 1);
    ASSERT_TRUE(Preferences::Save());
    Preferences::SetInt("a", 2);
    ASSERT_TRUE(Preferences::Save());
    // The whole folder is listed, so a leftover temporary file is caught whatever its name.
    EXPECT_EQ(FolderEntries(folder.path()), std::vector<std::string>{"preferences.json"});
    Preferences::Reload();
    EXPECT_EQ(Preferences::GetInt("a"), 2);
}

TEST_F(PreferencesTest, UnwritableFolderKeepsValuesInMemory) {
    Preferences::SetInt("before", 1);
    ASSERT_TRUE(Preferences::Save());
    // Without write permission on the folder no entry can be created or renamed in it, while files
    // already there stay readable.
    fs::permissions(folder.path(), fs::perms::owner_read | fs::perms::owner_exec);
    {
        // Root ignores permission bits, so the test tries a real write. If that works the failure
        // cannot be provoked and the test is skipped; TearDown then restores the permissions.
        std::ofstream probe(folder.path() / "probe");
        if (probe) {
            probe.close();
            fs::remove(folder.path() / "probe");
            GTEST_SKIP() << "folder permissions do not stop this user from writing";
        }
    }

    Preferences::SetInt("after", 2);
    EXPECT_FALSE(Preferences::Save());
    EXPECT_EQ(log.Count(LogType::ERROR), 1u);
    EXPECT_EQ(Preferences::GetInt("after"), 2);
    // The failed Save must leave the old file in place and no partly written one beside it.
    EXPECT_EQ(FolderEntries(folder.path()), std::vector<std::string>{"preferences.json"});

    // The change is still pending and reaches the file once the folder is writable again.
    fs::permissions(folder.path(), fs::perms::owner_all);
    EXPECT_TRUE(Preferences::Save());
    Preferences::Reload();
    EXPECT_EQ(Preferences::GetInt("before"), 1);
    EXPECT_EQ(Preferences::GetInt("after"), 2);
}

TEST_F(PreferencesTest, EachDataFolderHasItsOwnValues) {
    Preferences::SetInt("a", 1);
    ASSERT_TRUE(Preferences::Save());
    const fs::path other = folder.path() / "other";
    std::string error;
    // The folder does not exist yet, so SetDataFolder has to accept a new path.
    ASSERT_TRUE(Paths::SetDataFolder(other, error)) << error;
    // Nothing calls Reload around either switch; the change of folder alone must make Preferences
    // turn to the other file.
    EXPECT_FALSE(Preferences::HasKey("a"));
    ASSERT_TRUE(Paths::SetDataFolder(folder.path(), error)) << error;
    EXPECT_EQ(Preferences::GetInt("a"), 1);
}

}  // namespace
}  // namespace engine
