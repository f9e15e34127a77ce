// The test binary keeps downloaded bundles and its data in a folder of its own, removed at the
// end, so that no test fills or reads the user's bundle cache or data, and a fixture that puts
// back the data folder it found puts back one that still exists.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/assets/BundleStore.h"
#include "engine/platform/Paths.h"
#include "tests/support/TemporaryFolder.h"

namespace {

class TestFolders : public testing::Environment {
public:
    void SetUp() override {
        folder_.emplace("colorbook-tests");
        ASSERT_FALSE(folder_->path().empty()) << "cannot create the tests' folder";
        engine::BundleStore::SetCacheFolder(folder_->path() / "bundles");
        std::string error;
        ASSERT_TRUE(engine::Paths::SetDataFolder(folder_->path() / "data", error)) << error;
    }
    void TearDown() override { folder_.reset(); }

private:
    std::optional<TemporaryFolder> folder_;
};

const bool installed = [] {
    testing::AddGlobalTestEnvironment(new TestFolders);
    return true;
}();

}  // namespace
