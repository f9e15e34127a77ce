/*
 * Tests how Gallery saves a picture into an album folder below the user's pictures folder. The
 * fixture steers it through XDG_PICTURES_DIR, which points into a temporary folder for the length
 * of a test. Save clears the error text first, so a message found afterwards belongs to the latest
 * call. A refused save shows as an empty path.
 */
#include "engine/platform/Gallery.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "tests/engine/render/RenderTestSupport.h"
#include "tests/support/TemporaryFolder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Sets an environment variable for the test and puts back what was there.
class ScopedEnv {
public:
    // The old value is copied before Set runs, because the pointer from getenv may not survive a
    // change to the environment.
    ScopedEnv(const char* name, const std::optional<std::string>& value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            old_ = old;
        }
        Set(value);
    }
    ~ScopedEnv() { Set(old_); }
    // A copy would restore the variable a second time, possibly after someone else had set it.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    void Set(const std::optional<std::string>& value) {
        if (value) {
            setenv(name_, value->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }

    // The pointer is kept and not the text, so the name must outlive the object. The callers here
    // pass literals.
    const char* name_;
    // Empty when the variable was not set, in which case the destructor unsets it again instead of
    // leaving an empty value.
    std::optional<std::string> old_;
};

std::vector<uint8_t> ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class GalleryTest : public ::testing::Test {
protected:
    fs::path Pictures() const { return folder_.path() / "Pictures"; }
    fs::path Album() const { return Pictures() / "ColoringPage"; }

    fs::path Save(const std::vector<uint8_t>& bytes, const std::string& album = "ColoringPage",
                  const std::string& name = "Screenshoot.png") {
        error_.clear();
        return Gallery::SaveImage(bytes, album, name, error_);
    }

    TemporaryFolder folder_;
    // Must stay below folder_, since its initial value is built from that folder's path. Members
    // are destroyed in reverse, so the variable is restored before the folder object goes.
    ScopedEnv pictures_{"XDG_PICTURES_DIR", Pictures().string()};
    std::string error_;
};

TEST_F(GalleryTest, SavesNumberCopiesAndNeverReplaceAnEarlierPicture) {
    EXPECT_EQ(Save({1, 1, 1}), Album() / "Screenshoot.png") << error_;
    EXPECT_EQ(Save({2, 2}), Album() / "Screenshoot (1).png") << error_;
    EXPECT_EQ(Save({3}), Album() / "Screenshoot (2).png") << error_;
    EXPECT_EQ(ReadAll(Album() / "Screenshoot.png"), (std::vector<uint8_t>{1, 1, 1}));
    EXPECT_EQ(ReadAll(Album() / "Screenshoot (1).png"), (std::vector<uint8_t>{2, 2}));

    // A gap left by a picture the user deleted is taken first.
    fs::remove(Album() / "Screenshoot (1).png");
    EXPECT_EQ(Save({4}), Album() / "Screenshoot (1).png");
    EXPECT_EQ(ReadAll(Album() / "Screenshoot (2).png"), (std::vector<uint8_t>{3}));
    // Three names are in use at this point, so a fourth entry would be a leftover.
    EXPECT_EQ(std::distance(fs::directory_iterator(Album()), fs::directory_iterator()), 3)
        << "no temporary file is left behind";
}

// Each case breaks one of the two names: a step to the parent, a subfolder, a leading dot or an
// empty name. The other name stays valid, so the refusal can be traced to the broken one.
TEST_F(GalleryTest, RefusesNamesThatAreNotPlain) {
    const struct {
        const char* album;
        const char* file;
    } cases[] = {{"../Escaped", "Screenshoot.png"}, {"ColoringPage/Sub", "Screenshoot.png"},
                 {"", "Screenshoot.png"},           {"ColoringPage", "../Screenshoot.png"},
                 {"ColoringPage", ".hidden.png"},   {"ColoringPage", ""}};
    for (const auto& c : cases) {
        EXPECT_TRUE(Save({1}, c.album, c.file).empty()) << c.album << " / " << c.file;
        EXPECT_FALSE(error_.empty());
    }
    // This is where ../Escaped would end up when joined to the Pictures folder.
    EXPECT_FALSE(fs::exists(folder_.path() / "Escaped"));
    EXPECT_FALSE(fs::exists(folder_.path() / "Screenshoot.png"));
    EXPECT_TRUE(Save({}).empty()) << "an empty picture is not saved";
}

TEST_F(GalleryTest, PermissionFollowsWhetherThePicturesFolderCanBeWritten) {
    // The pictures folder does not exist yet, and being able to create it is enough.
    EXPECT_EQ(Gallery::CheckWritePermission(), GalleryPermission::Granted);
    EXPECT_FALSE(fs::exists(Pictures())) << "checking makes no folder";
    EXPECT_EQ(Gallery::RequestWritePermission(), GalleryPermission::Granted);

    std::ofstream(folder_.path() / "file") << "not a folder";
    // The parent is a regular file, so no folder can be made below it. This local object ends
    // before the fixture's own, so the two restore their values in the right order.
    ScopedEnv blocked("XDG_PICTURES_DIR", (folder_.path() / "file" / "Pictures").string());
    EXPECT_EQ(Gallery::CheckWritePermission(), GalleryPermission::Denied);
    EXPECT_TRUE(Save({1}).empty());
    EXPECT_FALSE(error_.empty());
}

TEST_F(GalleryTest, RelativePicturesFolderFallsBackToHome) {
    ScopedEnv relative("XDG_PICTURES_DIR", std::string("relative/Pictures"));
    // HOME is the temporary folder, so the fallback HOME/Pictures is the same place that
    // Pictures() names, and Album() can still be used to check the result.
    ScopedEnv home("HOME", folder_.path().string());
    EXPECT_EQ(Gallery::PicturesFolder(), folder_.path() / "Pictures");
    EXPECT_EQ(Save({7}), Album() / "Screenshoot.png");
}

}  // namespace
}  // namespace engine
