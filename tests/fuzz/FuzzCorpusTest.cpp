// Replays every fuzz target's corpus through the same entry points as the fuzz programs, in
// the normal build, so that each saved input (the findings among them) keeps passing.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "FuzzRegistry.h"
#include "support/LogCapture.h"

namespace {

namespace fs = std::filesystem;

// The registry's names drive both tests here: each name becomes one parameterized case, which
// feeds the files of the corpus folder of that name to the registered body. A second test holds
// the set of folders against the set of names, so the two cannot drift apart.
fs::path CorpusFolder() {
    return fs::path(COLORBOOK_TEST_SOURCE_DIR) / "tests" / "fuzz" / "corpus";
}

std::vector<std::string> TargetNames() {
    std::vector<std::string> names;
    for (const auto& [name, body] : FuzzRegistry::Targets()) {
        names.push_back(name);
    }
    return names;
}

class FuzzCorpusTest : public ::testing::TestWithParam<std::string> {};

TEST_P(FuzzCorpusTest, EveryInputRunsThrough) {
    const fs::path folder = CorpusFolder() / GetParam();
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        files.push_back(entry.path());
    }
    // Directory iteration has no specified order; sorting makes each replay take the files in the
    // same order.
    std::sort(files.begin(), files.end());
    ASSERT_FALSE(files.empty()) << "no corpus in " << folder;
    LogCapture log;
    const FuzzRegistry::Body& body = FuzzRegistry::Targets().at(GetParam());
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.filename().string());
        std::ifstream in(file, std::ios::binary);
        const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                         std::istreambuf_iterator<char>()};
        body(bytes);
    }
}

// GoogleTest evaluates the generator while it initializes, after the namespace-scope registrations
// have run, so their order across files does not matter.
INSTANTIATE_TEST_SUITE_P(Targets, FuzzCorpusTest, ::testing::ValuesIn(TargetNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             // The name becomes part of the test's name, so targets may use only
                             // letters, digits and underscores.
                             return info.param;
                         });

TEST(FuzzCorpusFoldersTest, EachFolderBelongsToATarget) {
    std::set<std::string> folders;
    for (const fs::directory_entry& entry : fs::directory_iterator(CorpusFolder())) {
        folders.insert(entry.path().filename().string());
    }
    const std::vector<std::string> names = TargetNames();
    // Equality works both ways: a folder without a target fails, and so does a target without a
    // folder.
    EXPECT_EQ(folders, std::set<std::string>(names.begin(), names.end()));
}

}  // namespace
