#pragma once
// A temporary data folder with fresh preferences for one test; the previous data folder comes
// back and the folder is removed afterwards.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/platform/Paths.h"
#include "engine/platform/Preferences.h"

class PrefsTestFolder {
public:
    PrefsTestFolder() : previous_(engine::Paths::dataFolder()) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "colorbook_prefs_XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            ADD_FAILURE() << "cannot create a temporary data folder";
            return;
        }
        folder_ = pattern;
        std::string error;
        EXPECT_TRUE(engine::Paths::SetDataFolder(folder_, error)) << error;
        engine::Preferences::Reload();
    }
    ~PrefsTestFolder() {
        engine::Preferences::Reload();
        std::string error;
        if (!previous_.empty()) {
            EXPECT_TRUE(engine::Paths::SetDataFolder(previous_, error)) << error;
        }
        if (!folder_.empty()) {
            std::filesystem::remove_all(folder_);
        }
    }
    PrefsTestFolder(const PrefsTestFolder&) = delete;
    PrefsTestFolder& operator=(const PrefsTestFolder&) = delete;

    const std::filesystem::path& folder() const { return folder_; }

private:
    std::filesystem::path previous_;
    std::filesystem::path folder_;
};
