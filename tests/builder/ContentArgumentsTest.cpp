/*
 * Checks how the arguments of a content build become BuildSettings, which lines are refused, and
 * what pixel size each screen class has. Parse takes the arguments without a program name, plus
 * the data folder, and answers BUILD, HELP or FAILED.
 */
#include "builder/ContentArguments.h"

#include <gtest/gtest.h>

namespace builder {

namespace {

using Outcome = ContentArguments::Outcome;

TEST(ContentArgumentsTest, ReadsTheOptionsWithTheirDefaults) {
    BuildSettings settings;
    std::string error;
    ASSERT_EQ(ContentArguments::Parse({"--out", "/tmp/o"}, "/data", settings, error),
              Outcome::BUILD)
        << error;
    EXPECT_EQ(settings.outDir, "/tmp/o");
    EXPECT_EQ(settings.dataDir, "/data");
    EXPECT_EQ(settings.packageDir(), "/tmp/o/package");
    EXPECT_EQ(settings.serverDir(), "/tmp/o/server-content");
    EXPECT_EQ(settings.classes, (std::vector<std::string>{"4x3", "16x9", "18x9", "21x9"}));
    EXPECT_EQ(settings.artDir.filename(), "openmoji-17.0.0");

    // The settings still hold the four default classes, so this also shows that --classes replaces
    // the list and keeps the given order.
    ASSERT_EQ(ContentArguments::Parse({"--classes", "21x9,4x3", "--art", "/a", "--out", "o"},
                                      "/data", settings, error),
              Outcome::BUILD);
    EXPECT_EQ(settings.classes, (std::vector<std::string>{"21x9", "4x3"}));
    EXPECT_EQ(settings.artDir, "/a");
    EXPECT_EQ(ContentArguments::Parse({"--out", "o", "--help"}, "/data", settings, error),
              Outcome::HELP);
}

TEST(ContentArgumentsTest, BadCommandLinesFailWithAReason) {
    // The first two lack --out, the next two give it no usable value. "4x3," ends in an empty
    // class name, and a class may not be named twice.
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"--art", "/a"},
        {"--out"},
        {"--out", ""},
        {"--out", "o", "--classes", "5x4"},
        {"--out", "o", "--classes", "4x3,"},
        {"--out", "o", "--classes", "4x3,4x3"},
        {"--out", "o", "--verbose"},
    };
    for (const auto& args : cases) {
        BuildSettings settings;
        std::string error;
        EXPECT_EQ(ContentArguments::Parse(args, "/data", settings, error), Outcome::FAILED)
            << testing::PrintToString(args);
        EXPECT_FALSE(error.empty());
    }
}

TEST(ContentArgumentsTest, ClassSizesKeepTheWidthAndTheAspect) {
    struct Case {
        const char* name;
        int height;
    };
    // The height is the width of 2048 times the aspect, rounded: for 21x9, 2048 * 9 / 21 = 877.7
    // gives 878.
    for (const Case& c :
         {Case{"4x3", 1536}, Case{"16x9", 1152}, Case{"18x9", 1024}, Case{"21x9", 878}}) {
        int width = 0;
        int height = 0;
        ASSERT_TRUE(ContentArguments::ClassSize(c.name, width, height)) << c.name;
        EXPECT_EQ(width, 2048);
        EXPECT_EQ(height, c.height) << c.name;
    }
    int width = 1;
    int height = 1;
    // A class name does not include the dot that joins it to the book's name in "music.16x9".
    EXPECT_FALSE(ContentArguments::ClassSize(".16x9", width, height));
}

}  // namespace

}  // namespace builder
