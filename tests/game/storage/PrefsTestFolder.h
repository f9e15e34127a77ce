#pragma once
// A temporary data folder with fresh preferences for one test; the previous data folder comes
// back and the folder is removed afterwards.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/platform/Paths.h"
#include "engine/platform/Preferences.h"
#include "tests/support/TemporaryFolder.h"

namespace game {

class PrefsTestFolder {
public:
    PrefsTestFolder() : previous_(engine::Paths::dataFolder()) {
        if (folder_.path().empty()) {
            ADD_FAILURE() << "cannot create a temporary data folder";
            return;
        }
        std::string error;
        EXPECT_TRUE(engine::Paths::SetDataFolder(folder_.path(), error)) << error;
        engine::Preferences::Reload();
    }
    ~PrefsTestFolder() {
        engine::Preferences::Reload();
        std::string error;
        if (!previous_.empty()) {
            EXPECT_TRUE(engine::Paths::SetDataFolder(previous_, error)) << error;
        }
    }
    PrefsTestFolder(const PrefsTestFolder&) = delete;
    PrefsTestFolder& operator=(const PrefsTestFolder&) = delete;

    const std::filesystem::path& folder() const { return folder_.path(); }

private:
    std::filesystem::path previous_;
    TemporaryFolder folder_{"colorbook-prefs"};
};

}  // namespace game
