// The test binary keeps downloaded bundles in a folder of its own, removed at the end, so that
// no test fills or reads the user's bundle cache.

#include <gtest/gtest.h>

#include <optional>

#include "engine/assets/BundleStore.h"
#include "tests/support/TemporaryFolder.h"

namespace {

class TestBundleCache : public testing::Environment {
public:
    void SetUp() override {
        folder_.emplace("colorbook-bundles");
        ASSERT_FALSE(folder_->path().empty()) << "cannot create a bundle cache folder";
        engine::BundleStore::SetCacheFolder(folder_->path());
    }
    void TearDown() override { folder_.reset(); }

private:
    std::optional<TemporaryFolder> folder_;
};

const bool installed = [] {
    testing::AddGlobalTestEnvironment(new TestBundleCache);
    return true;
}();

}  // namespace
