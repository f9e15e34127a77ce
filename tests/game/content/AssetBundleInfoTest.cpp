/*
 * Runs reference strings through AssetBundleInfo::FromUrl and compares the fields it fills. A
 * string is split at percent signs into type, base address, name, version and an optional size,
 * and the platform's folder is put between the base address and the name.
 */
#include "game/content/AssetBundleInfo.h"

#include <gtest/gtest.h>

#include <string>

#include "game/core/Utility.h"

namespace game {

namespace {

struct ParseCase {
    const char* what;
    std::string text;
    std::string url;
    uint32_t version;
    std::string type;
    float size;
    std::string name;
    bool assetBundle;
};

TEST(AssetBundleInfoTest, ParsesEveryFieldOfAReferenceString) {
    const std::string base = "http://cdn.example/b/";
    // Sizes are divided by 1024, so 2048 gives 2.0, while a size that is negative or not a number
    // gives 0, as does the presence of a sixth field. An unreadable version becomes 0 without
    // spoiling the other fields; 4294967296 is one more than uint32_t can hold. With three fields
    // or an empty string only rawUrl is kept, and the empty type makes the result neither kind of
    // bundle.
    const ParseCase cases[] = {
        {"five fields", "ab%" + base + "%music.16x9%3%2048", base + "Linux/music.16x9", 3, "ab",
         2.0f, "music.16x9", true},
        {"four fields weigh nothing", "ab%" + base + "%icons%7", base + "Linux/icons", 7, "ab", 0,
         "icons", true},
        {"scene bundle", "sb%" + base + "%lobby%1%1024", base + "Linux/lobby", 1, "sb", 1.0f,
         "lobby", false},
        {"version not a number", "ab%" + base + "%icons%x1%1024", base + "Linux/icons", 0, "ab",
         1.0f, "icons", true},
        {"version too large", "ab%" + base + "%icons%4294967296", base + "Linux/icons", 0, "ab", 0,
         "icons", true},
        {"size not a number", "ab%" + base + "%icons%2%big", base + "Linux/icons", 2, "ab", 0,
         "icons", true},
        {"negative size", "ab%" + base + "%icons%2%-1024", base + "Linux/icons", 2, "ab", 0,
         "icons", true},
        {"six fields ignore the size", "ab%" + base + "%icons%2%1024%x", base + "Linux/icons", 2,
         "ab", 0, "icons", true},
        {"three fields", "ab%" + base + "%icons", "", 0, "", 0, "", false},
        {"empty", "", "", 0, "", 0, "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const AssetBundleInfo info = AssetBundleInfo::FromUrl(c.text);
        EXPECT_EQ(info.rawUrl, c.text);
        EXPECT_EQ(info.url, c.url);
        EXPECT_EQ(info.version, c.version);
        EXPECT_EQ(info.type, c.type);
        EXPECT_FLOAT_EQ(info.size, c.size);
        EXPECT_EQ(info.name, c.name);
        EXPECT_EQ(info.IsAssetBundle(), c.assetBundle);
        EXPECT_EQ(info.IsSceneBundle(), c.type == "sb");
    }
}

TEST(AssetBundleInfoTest, PlatformFolderIsThePlatformsName) {
    EXPECT_EQ(Utility::GetPlatformForAssetBundles(), "Linux");
}

}  // namespace

}  // namespace game
