/*
 * Checks how the SafeFile helpers treat a path already taken by a file, folder, pipe or symbolic
 * link. Plant puts the obstacle in place; MakeFolder and MakeRoomForFile then move an unsuitable
 * one to a .corrupt name beside it, while ReadBytes and Create refuse it. The planted links lead
 * into a second temporary folder holding one known file, and ExpectOutsideUntouched confirms that
 * nothing was changed through them. Failures come back as false or a null pointer, with the reason
 * in an error string.
 */
#include "engine/platform/SafeFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/TemporaryFolder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class SafeFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(folder.path().empty());
        ASSERT_FALSE(outside.path().empty());
        std::ofstream(outsideFile) << "not ours";
    }

    // Puts a thing of the named kind at path.
    void Plant(const std::string& kind, const fs::path& path) const {
        // A kind that matches none of the names tested here ends in the last branch and becomes a
        // link to a folder, so a misspelt label does not fail by itself.
        if (kind == "file") {
            std::ofstream(path) << "in the way";
        } else if (kind == "folder") {
            // The inner folder makes the planted one non-empty, so it cannot be removed or
            // replaced as an empty directory could.
            fs::create_directories(path / "inside");
        } else if (kind == "pipe") {
            ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
        } else if (kind == "link to a file") {
            fs::create_symlink(outsideFile, path);
        } else {
            fs::create_directory_symlink(outside.path(), path);
        }
    }

    void ExpectOutsideUntouched(const std::string& label) const {
        EXPECT_EQ(ReadAll(outsideFile), "not ours") << label;
        // A count of one shows that no entry was added beside the known file.
        EXPECT_EQ(std::distance(fs::directory_iterator(outside.path()), {}), 1) << label;
    }

    TemporaryFolder folder{"colorbook-safefile"};
    TemporaryFolder outside{"colorbook-outside"};
    // Members are initialised in the order of declaration, so this has to stay below outside.
    fs::path outsideFile = outside.path() / "precious";
};

TEST_F(SafeFileTest, WhatIsInTheWayOfAFolderOrAFileIsSetAsideNotFollowed) {
    for (const std::string kind :
         {"file", "folder", "pipe", "link to a file", "link to a folder"}) {
        const fs::path folderPlace = folder.path() / ("as-folder " + kind);
        Plant(kind, folderPlace);
        std::string error;
        ASSERT_TRUE(SafeFile::MakeFolder(folderPlace, error)) << kind << ": " << error;
        // symlink_status does not follow links; with status, a link to a folder left in place
        // would pass as a directory.
        EXPECT_EQ(fs::symlink_status(folderPlace).type(), fs::file_type::directory) << kind;
        const bool wasFolder = kind == "folder";
        // += appends to the name itself, giving "as-folder pipe.corrupt", where / would name a
        // child. A real folder is already what was asked for, so it alone is not set aside.
        EXPECT_EQ(fs::exists(fs::symlink_status(fs::path(folderPlace) += ".corrupt")), !wasFolder)
            << kind;

        const fs::path filePlace = folder.path() / ("as-file " + kind);
        Plant(kind, filePlace);
        ASSERT_TRUE(SafeFile::MakeRoomForFile(filePlace, error)) << kind << ": " << error;
        const bool wasFile = kind == "file";
        // MakeRoomForFile only clears the name and creates nothing: a regular file stays, and
        // after any other kind the place is empty.
        EXPECT_EQ(fs::exists(fs::symlink_status(filePlace)), wasFile) << kind;
        EXPECT_EQ(fs::exists(fs::symlink_status(fs::path(filePlace) += ".corrupt")), !wasFile)
            << kind;
        ExpectOutsideUntouched(kind);
    }
}

TEST_F(SafeFileTest, SettingAsideTakesTheFirstFreeNameAndAFolderUnderAFileCannotBeMade) {
    const fs::path place = folder.path() / "bundles";
    for (int i = 0; i < 3; ++i) {
        std::ofstream(place) << i;
        std::string error;
        ASSERT_TRUE(SafeFile::MakeFolder(place, error)) << error;
        // Removes the empty folder just made so that the next pass can plant a file again. Passes
        // 0, 1 and 2 end up under .corrupt, .corrupt.1 and .corrupt.2, and no earlier copy is
        // overwritten.
        fs::remove(place);
    }
    EXPECT_EQ(ReadAll(folder.path() / "bundles.corrupt"), "0");
    EXPECT_EQ(ReadAll(folder.path() / "bundles.corrupt.1"), "1");
    EXPECT_EQ(ReadAll(folder.path() / "bundles.corrupt.2"), "2");

    std::ofstream(folder.path() / "colorbook") << "a file";
    std::string error;
    // Only the last part of the path may be set aside. Here a file stands where the parent folder
    // should be, so the call fails.
    EXPECT_FALSE(SafeFile::MakeFolder(folder.path() / "colorbook" / "bundles", error));
    EXPECT_NE(error.find("cannot make the folder"), std::string::npos) << error;
    EXPECT_EQ(ReadAll(folder.path() / "colorbook"), "a file") << "the folders above stay";
}

TEST_F(SafeFileTest, OnlyARegularFileIsReadAndCreatingNeverWritesThroughALink) {
    const fs::path file = folder.path() / "picture";
    std::ofstream(file) << "pixels";
    std::vector<uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(SafeFile::ReadBytes(file, 100, bytes, error)) << error;
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "pixels");
    // "pixels" is 6 bytes, one over the limit. The read fails as a whole, and the bytes of the
    // earlier success are cleared instead of a shortened result being returned.
    EXPECT_FALSE(SafeFile::ReadBytes(file, 5, bytes, error)) << "larger than allowed";
    EXPECT_TRUE(bytes.empty());

    for (const std::string kind : {"folder", "pipe", "link to a file", "link to a folder"}) {
        const fs::path place = folder.path() / kind;
        Plant(kind, place);
        // The linked file is regular and well under 100 bytes, so this fails only because links
        // are not followed. A plain open of the pipe would block, as it has no writer.
        EXPECT_FALSE(SafeFile::ReadBytes(place, 100, bytes, error)) << kind;
        EXPECT_FALSE(error.empty()) << kind;
        EXPECT_FALSE(SafeFile::IsRegularFile(place)) << kind;
        EXPECT_EQ(SafeFile::Create(place, error), nullptr) << kind;
    }
    EXPECT_FALSE(SafeFile::ReadBytes(folder.path() / "missing", 100, bytes, error));
    EXPECT_TRUE(SafeFile::IsRegularFile(file));

    FILE* created = SafeFile::Create(folder.path() / "new", error);
    ASSERT_NE(created, nullptr) << error;
    EXPECT_GE(std::fputs("written", created), 0);
    // The caller owns the stream and must close it. The text may sit in the stdio buffer until
    // then, so the file is read back only afterwards.
    EXPECT_EQ(std::fclose(created), 0);
    EXPECT_EQ(ReadAll(folder.path() / "new"), "written");
    ExpectOutsideUntouched("after reading and creating");
}

}  // namespace
}  // namespace engine
