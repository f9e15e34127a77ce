#pragma once
// The built package's folder and its localization tables in English, for tests of what a
// child reads on screen.

#include <gtest/gtest.h>

#include <string>

#include "engine/platform/Localization.h"
#include "engine/platform/Paths.h"

inline void UsePackageTablesInEnglish() {
    engine::Paths::SetPackageFolder(COLORBOOK_TEST_PACKAGE_DIR);
    std::string error;
    ASSERT_TRUE(engine::Localization::LoadPackageTables(
        engine::Paths::packageFolder() / "localization", error))
        << error;
    engine::Localization::SetLanguage("en");
}
