// Runs scripts/fetch-art on local files only: a cached package, and a tarball that is not the
// pinned one.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/TemporaryFolder.h"

namespace {

// The status is the script's exit code, or -1 when it could not be started or did not exit
// normally.
struct ScriptRun {
    int status = -1;
    std::string output;
};

// Runs the script through the shell, which splits the arguments at spaces, and joins its error
// stream to the output so that messages can be checked too.
ScriptRun FetchArt(const std::string& arguments) {
    const std::string command =
        std::string(COLORBOOK_TEST_SOURCE_DIR) + "/scripts/fetch-art " + arguments + " 2>&1";
    ScriptRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return run;
    }
    std::array<char, 512> buffer{};
    // Reads up to 511 characters at a time, so longer lines arrive in pieces and are joined again.
    // Reading to the end before closing keeps the script from blocking on a full pipe.
    while (fgets(buffer.data(), int(buffer.size()), pipe) != nullptr) {
        run.output += buffer.data();
    }
    const int status = pclose(pipe);
    // pclose returns a wait status, which holds an exit code only if the process exited by itself.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

class FetchArtTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here skips the test body, so no path is built on an empty folder name.
        ASSERT_FALSE(folder.path().empty()) << "cannot create a temporary folder";
    }

    TemporaryFolder folder{"colorbook-fetch-art"};
};

TEST_F(FetchArtTest, ACachedPackageIsUsedAsItIs) {
    // An empty svg folder is enough for the script to take the package as present.
    std::filesystem::create_directories(folder.path() / "art" / "color" / "svg");
    const ScriptRun run = FetchArt("--dest " + (folder.path() / "art").string());
    EXPECT_EQ(run.status, 0) << run.output;
    // The path is the entire output; any progress or error message would break the match.
    EXPECT_EQ(run.output, (folder.path() / "art").string() + "\n");
}

TEST_F(FetchArtTest, ATarballThatIsNotThePinnedOneIsRefused) {
    // The layout is that of a proper package, so the refusal comes from the content and not from a
    // missing folder.
    std::filesystem::create_directories(folder.path() / "src" / "package" / "color" / "svg");
    std::ofstream(folder.path() / "src" / "package" / "color" / "svg" / "1F436.svg") << "<svg/>";
    std::ofstream(folder.path() / "src" / "package" / "LICENSE.txt") << "licence";
    const std::string tarball = (folder.path() / "openmoji-17.0.0.tgz").string();
    // With -C the entries start at "package" and not at the temporary path.
    ASSERT_EQ(
        std::system(("tar -czf " + tarball + " -C " + (folder.path() / "src").string() + " package")
                        .c_str()),
        0);

    const ScriptRun run =
        FetchArt("--dest " + (folder.path() / "cache" / "art").string() + " --tarball " + tarball);
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find("integrity mismatch"), std::string::npos) << run.output;
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "cache" / "art"));
    // The parent folder is missing too, so the check comes before any destination folder is made.
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "cache")) << "nothing is unpacked";
}

TEST_F(FetchArtTest, BadArgumentsAreRefused) {
    // Wrong usage ends with 2, while a tarball that cannot be used ends with 1, as below.
    EXPECT_EQ(FetchArt("--dest").status, 2);
    EXPECT_EQ(FetchArt("--frobnicate").status, 2);
    const ScriptRun missing = FetchArt("--dest " + (folder.path() / "art").string() +
                                       " --tarball " + (folder.path() / "none.tgz").string());
    EXPECT_EQ(missing.status, 1) << missing.output;
}

}  // namespace
