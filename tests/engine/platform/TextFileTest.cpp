#include "engine/platform/TextFile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/support/TemporaryFolder.h"

namespace engine {

namespace {

TEST(TextFileTest, ReadsAFileWholeAndRefusesWhatIsNoFile) {
    TemporaryFolder folder("colorbook-textfile");
    const std::filesystem::path file = folder.path() / "table.json";
    std::string big(200000, 'x');
    std::ofstream(file, std::ios::binary) << big;
    std::string text;
    std::string error;
    ASSERT_TRUE(TextFile::Read(file, text, error)) << error;
    EXPECT_EQ(text, big);

    for (const std::filesystem::path& notAFile :
         {folder.path(), folder.path() / "missing.json", std::filesystem::path("/dev/null")}) {
        text = "stale";
        EXPECT_FALSE(TextFile::Read(notAFile, text, error)) << notAFile;
        EXPECT_FALSE(error.empty());
        EXPECT_TRUE(text.empty());
    }
}

}  // namespace

}  // namespace engine
