/*
 * Exercises the device id, model name and screen values reported by DeviceInfo, using a data
 * folder made fresh for each test. The fixture points the process-wide Paths at that folder and
 * resets the id cache, so the next deviceUniqueIdentifier call has to go to the install_id file.
 * Tests plant content, links or a directory at that place, use ResetCache to imitate a restart,
 * and compare the returned id with what is on disk. Paths, the override and the screen values are
 * static state, so they are put back for the tests that follow.
 */
#include "engine/platform/DeviceInfo.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/Paths.h"
#include "support/LogCapture.h"
#include "tests/support/TemporaryFolder.h"

namespace engine {
namespace {

// Exactly 32 characters from 0-9 and a-f pass. Upper case does not, so 32 times 'A' fails just as
// 31 or 33 times 'a' does.
bool IsHexId(const std::string& id) {
    return id.size() == 32 && std::all_of(id.begin(), id.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class DeviceInfoTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Taken before the assertions because gtest runs TearDown even after a fatal failure in
        // SetUp, and TearDown needs the old folder.
        previous = Paths::dataFolder();
        ASSERT_FALSE(folder.path().empty()) << "cannot create a temporary folder";
        std::string error;
        ASSERT_TRUE(Paths::SetDataFolder(folder.path(), error)) << error;
        // An id cached by an earlier test belongs to another folder and would be returned without
        // touching this one's install_id.
        DeviceInfo::ResetCache();
    }
    void TearDown() override {
        DeviceInfo::SetDeviceIdOverride("");
        DeviceInfo::ResetCache();
        std::string error;
        if (!previous.empty()) {
            EXPECT_TRUE(Paths::SetDataFolder(previous, error)) << error;
        }
    }

    std::filesystem::path idFile() const { return folder.path() / "install_id"; }

    std::filesystem::path previous;
    // Built before SetUp and destroyed after TearDown, so the folder object outlives both switches
    // of the data folder.
    TemporaryFolder folder{"colorbook-deviceinfo"};
};

TEST_F(DeviceInfoTest, InstallIdIsRandomHexKeptAcrossRestarts) {
    const std::string id = DeviceInfo::deviceUniqueIdentifier();
    EXPECT_TRUE(IsHexId(id)) << id;
    EXPECT_EQ(ReadAll(idFile()), id);
    // This answer may come from memory. The one after ResetCache has to come from the file, as it
    // would after a restart.
    EXPECT_EQ(DeviceInfo::deviceUniqueIdentifier(), id);
    DeviceInfo::ResetCache();
    EXPECT_EQ(DeviceInfo::deviceUniqueIdentifier(), id);
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "install_id.tmp"));

    // Removing the file is not enough while the id is still cached. Both steps together stand for
    // a fresh install.
    std::filesystem::remove(idFile());
    DeviceInfo::ResetCache();
    EXPECT_NE(DeviceInfo::deviceUniqueIdentifier(), id) << "a new install gets a new id";
}

TEST_F(DeviceInfoTest, OverrideWinsAndLeavesTheStoredIdAlone) {
    const std::string stored = DeviceInfo::deviceUniqueIdentifier();
    DeviceInfo::SetDeviceIdOverride("test-device");
    EXPECT_EQ(DeviceInfo::deviceUniqueIdentifier(), "test-device");
    // No ResetCache follows, so lifting the override must by itself bring the stored id back.
    DeviceInfo::SetDeviceIdOverride("");
    EXPECT_EQ(DeviceInfo::deviceUniqueIdentifier(), stored);
}

TEST_F(DeviceInfoTest, CorruptStoredIdIsReplaced) {
    const std::string good(32, 'a');
    // Entries break different rules. 32 times 'A' has the right length but the wrong case, and the
    // one with a zero byte is 16 + 1 + 15 = 32 long, so code treating it as a C string would see
    // only 16 characters.
    const std::vector<std::string> corrupt = {"",
                                              "\n",
                                              "abc",
                                              std::string(32, 'A'),
                                              std::string(33, 'a'),
                                              std::string(31, 'a') + "g",
                                              std::string(16, 'a') + '\0' + std::string(15, 'a'),
                                              "\xff\xfe"};
    for (const std::string& text : corrupt) {
        // The unnamed stream truncates the old file and is closed at the end of the statement, so
        // the text is on disk before the id is read.
        std::ofstream(idFile(), std::ios::binary) << text;
        DeviceInfo::ResetCache();
        const std::string id = DeviceInfo::deviceUniqueIdentifier();
        EXPECT_TRUE(IsHexId(id)) << id;
        EXPECT_EQ(ReadAll(idFile()), id);
    }
    // This is 33 bytes on disk, like the rejected 33 times 'a'; only the newline as last byte
    // makes it acceptable.
    std::ofstream(idFile(), std::ios::binary) << good << "\n";
    DeviceInfo::ResetCache();
    EXPECT_EQ(DeviceInfo::deviceUniqueIdentifier(), good) << "a trailing newline is no damage";
}

TEST_F(DeviceInfoTest, ALinkOrAPipeInTheIdsPlaceIsNeitherReadNorWrittenThrough) {
    TemporaryFolder outside("colorbook-outside");
    const std::filesystem::path foreign = outside.path() / "their_id";
    // A well-formed id on purpose: if the link were followed, IsHexId would still pass and only
    // the comparison with theirs would show it.
    const std::string theirs(32, 'b');
    std::ofstream(foreign) << theirs;
    const auto link = [&](const std::filesystem::path& place) {
        std::filesystem::create_symlink(foreign, place);
    };
    const auto pipe = [](const std::filesystem::path& place) {
        // Opening a pipe for reading normally blocks until a writer appears, so an id reader that
        // simply opened the path would hang here.
        ASSERT_EQ(::mkfifo(place.c_str(), 0600), 0);
    };
    const std::pair<std::filesystem::path, std::function<void(const std::filesystem::path&)>>
        cases[] = {{idFile(), link}, {idFile(), pipe}, {folder.path() / "install_id.tmp", link}};
    for (const auto& [place, plant] : cases) {
        // The id file of the previous case would make planting fail. Removing a link deletes the
        // link itself and leaves foreign in place.
        std::filesystem::remove(idFile());
        std::filesystem::remove(folder.path() / "install_id.tmp");
        plant(place);
        DeviceInfo::ResetCache();
        const std::string id = DeviceInfo::deviceUniqueIdentifier();
        EXPECT_TRUE(IsHexId(id)) << place;
        EXPECT_NE(id, theirs) << place;
        // symlink_status looks at the entry itself; status would follow a surviving link and
        // report its target as a regular file.
        EXPECT_EQ(std::filesystem::symlink_status(idFile()).type(),
                  std::filesystem::file_type::regular)
            << place;
        EXPECT_EQ(ReadAll(idFile()), id) << place;
        EXPECT_EQ(ReadAll(foreign), theirs) << place;
    }
}

TEST_F(DeviceInfoTest, UnwritableFolderStillGivesOneIdForTheRun) {
    // A directory under the file's name keeps the id from being stored, and unlike permission bits
    // it also stops root.
    std::filesystem::create_directories(idFile());
    LogCapture log;
    const std::string id = DeviceInfo::deviceUniqueIdentifier();
    EXPECT_TRUE(IsHexId(id)) << id;
    EXPECT_EQ(DeviceInfo::deviceUniqueIdentifier(), id);
    // Two calls give one warning, because the second is answered from memory and does not try to
    // store the id again.
    EXPECT_EQ(log.Count(LogType::WARNING), 1u);
}

TEST_F(DeviceInfoTest, ModelIsThePrintableFirstLineOrPC) {
    struct Case {
        std::string content;
        std::string model;
    };
    // In the split literal the two bytes of a non-ASCII letter and the control byte are dropped
    // and "2nd" is cut off, leaving "AB". It is split because "\x9aB" would be read as one longer
    // hex escape. In the last case the first line is empty, and later lines are not searched.
    const std::vector<Case> cases = {
        {"ThinkPad X1\n", "ThinkPad X1"},
        {"  Board \t\n", "Board"},
        {"", "PC"},
        {" \n", "PC"},
        {"A\xd0\x9a"
         "B\x01\n2nd",
         "AB"},
        {"\n\nName", "PC"},
    };
    const auto file = folder.path() / "product_name";
    for (const Case& c : cases) {
        // The same path is rewritten for each case, so ReadModel must read the file anew on every
        // call.
        std::ofstream(file, std::ios::binary) << c.content;
        EXPECT_EQ(DeviceInfo::ReadModel(file), c.model) << c.content;
    }
    EXPECT_EQ(DeviceInfo::ReadModel(folder.path() / "missing"), "PC");
    // The real model depends on the machine running the test, so only its presence can be checked.
    EXPECT_FALSE(DeviceInfo::deviceModel().empty());
}

TEST_F(DeviceInfoTest, ScreenDefaultsAndPlatform) {
    EXPECT_EQ(DeviceInfo::kDefaultScreenWidth, 2048);
    EXPECT_EQ(DeviceInfo::kDefaultScreenHeight, 1536);
    EXPECT_EQ(DeviceInfo::kDefaultDpi, 264.0f);
    DeviceInfo::SetScreen(1920, 1080);
    DeviceInfo::SetDpi(96);
    EXPECT_EQ(DeviceInfo::screenWidth(), 1920);
    EXPECT_EQ(DeviceInfo::screenHeight(), 1080);
    EXPECT_EQ(DeviceInfo::dpi(), 96.0f);
    // The fixture does not restore screen values. The checks above are EXPECT, not ASSERT, so this
    // is reached even when one fails.
    DeviceInfo::SetScreen(DeviceInfo::kDefaultScreenWidth, DeviceInfo::kDefaultScreenHeight);
    DeviceInfo::SetDpi(DeviceInfo::kDefaultDpi);
    EXPECT_EQ(DeviceInfo::platform(), "Linux");
    EXPECT_FALSE(DeviceInfo::version().empty());
}

}  // namespace
}  // namespace engine
