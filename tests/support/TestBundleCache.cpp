// The test binary keeps downloaded bundles in a folder of its own, removed at the end, so that
// no test fills or reads the user's bundle cache.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/assets/BundleStore.h"

namespace {

class TestBundleCache : public testing::Environment {
public:
    void SetUp() override {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "colorbook_bundles_XXXXXX").string();
        ASSERT_TRUE(mkdtemp(pattern.data())) << "cannot create a bundle cache folder";
        folder_ = pattern;
        engine::BundleStore::SetCacheFolder(folder_);
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

private:
    std::filesystem::path folder_;
};

const bool installed = [] {
    testing::AddGlobalTestEnvironment(new TestBundleCache);
    return true;
}();

}  // namespace
