/*
 * Builds the interface icon bundle from small data and fixture art, opens the result with the
 * engine and looks at its sprites pixel by pixel. The fixture keeps art, data file and package in
 * one temporary folder; its Build helper writes the data and runs the builder, and Open reads back
 * what was written. Further tests cover refused input, when an existing bundle is kept or made
 * again, and the real package, which must have been built before the tests run.
 */
#include "builder/extras/InterfaceIconBuilder.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <map>
#include <memory>

#include "engine/assets/Bundle.h"
#include "engine/assets/BundleStore.h"
#include "engine/platform/Paths.h"
#include "tests/builder/ContentTestArt.h"
#include "tests/support/TemporaryFolder.h"

namespace builder {

namespace {

namespace fs = std::filesystem;

// The fixture art, one picture drawn twice: whole and small.
constexpr const char* kSmallData = R"({
  "version": 4,
  "size": 64,
  "margin": 0.06,
  "pictures": {
    "tool_pencil": "1F600",
    "palette_swatch": "disc",
    "tool_frame": "ring",
    "sparkle_marker": {"art": "1F600", "size": 32}
  }
})";

class InterfaceIconBuilderTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder.Write("art/color/svg/1F600.svg", kTwoSquaresSvg);
        // A valid drawing without any shape, for the case that must be refused as empty.
        folder.Write("art/color/svg/2B1C.svg",
                     R"(<svg viewBox="0 0 72 72" xmlns="http://www.w3.org/2000/svg"></svg>)");
    }

    // Writes the data file anew on each call, so a test that needs its time or text unchanged
    // calls the builder directly.
    bool Build(const std::string& data, std::string& error) {
        const fs::path file = folder.Write("interface.json", data);
        return InterfaceIconBuilder::Build(file, folder.path() / "art", package(), result, error);
    }

    fs::path package() const { return folder.path() / "package"; }
    fs::path output() const { return package() / "coloring"; }

    // Returns null after recording the failure, so callers that go on to use the bundle must
    // assert on it first.
    std::shared_ptr<engine::Bundle> Open() const {
        std::string error;
        auto bundle = engine::Bundle::OpenFile(output(), error);
        EXPECT_NE(bundle, nullptr) << error;
        return bundle;
    }

    TemporaryFolder folder;
    InterfaceIconBuilder::Result result;
};

// RGBA of one pixel of a loaded sprite's texture.
std::array<int, 4> PixelOf(const engine::BundleAsset& asset, int x, int y) {
    const auto& pixels = asset.texture->pixels();
    // Rows follow one another with four bytes per pixel. Nothing checks the range, so x and y must
    // lie inside the texture.
    const size_t at = (static_cast<size_t>(y) * asset.texture->width() + x) * 4;
    return {pixels[at], pixels[at + 1], pixels[at + 2], pixels[at + 3]};
}

TEST_F(InterfaceIconBuilderTest, RendersTheArtAndDrawsTheTintablePicturesAsWholeSprites) {
    std::string error;
    ASSERT_TRUE(Build(kSmallData, error)) << error;
    // The two entries with an art code are rendered, while the disc and the ring are drawn by the
    // builder.
    EXPECT_EQ(result.rendered, 2);
    EXPECT_EQ(result.drawn, 2);
    EXPECT_FALSE(result.upToDate);
    // The bundle is written under this name first, so a finished build must not leave it behind.
    EXPECT_FALSE(fs::exists(package() / "coloring.part"));

    const auto bundle = Open();
    ASSERT_NE(bundle, nullptr);
    EXPECT_EQ(bundle->name(), "coloring");
    EXPECT_EQ(bundle->version(), 4u);
    // The order is that of the data file; sorted names would start with palette_swatch.
    EXPECT_EQ(bundle->assetNames(), (std::vector<std::string>{"tool_pencil", "palette_swatch",
                                                              "tool_frame", "sparkle_marker"}));
    std::map<std::string, std::shared_ptr<engine::BundleAsset>> assets;
    for (const std::string& name : bundle->assetNames()) {
        EXPECT_EQ(bundle->assetType(name), engine::BundleAssetType::SPRITE) << name;
        assets[name] = bundle->Load(name, error);
        ASSERT_NE(assets[name], nullptr) << error;
        ASSERT_NE(assets[name]->sprite, nullptr) << name;
        EXPECT_EQ(PixelOf(*assets[name], 0, 0)[3], 0) << name << " is transparent around";
    }
    EXPECT_EQ(assets["tool_pencil"]->sprite->rect(), (engine::PixelRect{0, 0, 64, 64}));
    // This entry's own size of 32 overrides the common 64.
    EXPECT_EQ(assets["sparkle_marker"]->sprite->rect(), (engine::PixelRect{0, 0, 32, 32}));

    // The fixture's left square keeps its own colour (#f4aa41): full colour, not an outline.
    const auto art = PixelOf(*assets["tool_pencil"], 18, 32);
    EXPECT_NEAR(art[0], 0xf4, 2);
    EXPECT_NEAR(art[1], 0xaa, 2);
    EXPECT_NEAR(art[2], 0x41, 2);
    EXPECT_EQ(art[3], 255);

    const auto& swatch = *assets["palette_swatch"];
    EXPECT_EQ(PixelOf(swatch, 32, 32), (std::array<int, 4>{255, 255, 255, 255}));
    // The margin is 0.06 * 64, nearly 4 pixels, so row 5 at the middle column is just inside the
    // disc's top edge.
    const auto rim = PixelOf(swatch, 32, 5);
    EXPECT_LT(rim[0], 230) << "a grey rim";
    EXPECT_EQ(rim[0], rim[2]) << "grey, so that a tint keeps its hue";
    EXPECT_GT(rim[3], 0);

    const auto& frame = *assets["tool_frame"];
    EXPECT_EQ(PixelOf(frame, 32, 32)[3], 0) << "the ring is open inside";
    // Walks from the left edge to the centre along the middle row, which crosses the ring once.
    // Counting the pixels that are fully white and opaque leaves the band's exact place open.
    int whiteBand = 0;
    for (int x = 0; x < 32; ++x) {
        const auto pixel = PixelOf(frame, x, 32);
        whiteBand += pixel == std::array<int, 4>{255, 255, 255, 255} ? 1 : 0;
    }
    EXPECT_GE(whiteBand, 3);
}

TEST_F(InterfaceIconBuilderTest, RefusesDataAndArtTheGameCouldNotShowAndWritesNothing) {
    struct Case {
        const char* name;
        std::string data;
        const char* reason;
    };
    // Fills in an otherwise valid data file, so a case only spells out what it gets wrong. A
    // margin of 0.06 is written as 0.060000, which reads back as the same number.
    const auto with = [](const std::string& pictures, int size = 64, double margin = 0.06) {
        return R"({"version": 1, "size": )" + std::to_string(size) + R"(, "margin": )" +
               std::to_string(margin) + R"(, "pictures": )" + pictures + "}";
    };
    // 4294967552 is 2^32 + 256, so cut to 32 bits it would pass as 256; the range has to be tested
    // on the full number. In the missing art case the first picture is good and the second fails,
    // which shows that a build stopped halfway writes nothing either.
    const Case cases[] = {
        {"not JSON", "{", "not a JSON object"},
        {"no pictures", with("{}"), "needs \"version\""},
        {"too large", with(R"({"a": "disc"})", 4096), "\"size\" (16..1024)"},
        {"size that would wrap to 256",
         R"({"version": 1, "size": 4294967552, "margin": 0, "pictures": {"a": "disc"}})",
         "\"size\" (16..1024)"},
        {"unsafe name", with(R"({"../a": "disc"})"), "\"../a\" is not a safe asset name"},
        {"code leaving the art", with(R"({"a": "../../x"})"), "picture a needs an art code"},
        {"unknown shape", with(R"({"a": "square"})"), "picture a needs an art code"},
        {"size without art", with(R"({"a": {"size": 32}})"),
         "picture a needs \"art\" and \"size\""},
        {"bad own size", with(R"({"a": {"art": "1F600", "size": 2}})"),
         "picture a needs \"art\" and \"size\""},
        {"missing art", with(R"({"a": "disc", "b": "1F431"})"), "b: cannot read"},
        {"art without ink", with(R"({"a": "2B1C"})"), "a: the picture is empty"},
        {"no margin", with(R"({"a": "1F600"})", 64, 0), "a: the picture reaches its edge"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(Build(c.data, error)) << c.name;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
        // All cases share one folder, so a file left by one of them would fail the later ones too.
        EXPECT_FALSE(fs::exists(output())) << c.name;
        EXPECT_FALSE(fs::exists(package() / "coloring.part")) << c.name;
    }
}

TEST_F(InterfaceIconBuilderTest, KeepsABundleNewerThanItsInputsUnlessItNoLongerOpens) {
    std::string error;
    ASSERT_TRUE(Build(kSmallData, error)) << error;
    // An hour ahead puts the bundle clearly after its inputs whatever the file system's time
    // resolution, and a needless rewrite would show by setting the time back to now.
    const auto later = fs::last_write_time(output()) + std::chrono::hours(1);
    fs::last_write_time(output(), later);

    // The builder is called directly from here on, so the data file stays as the first build read
    // it.
    const fs::path file = folder.path() / "interface.json";
    ASSERT_TRUE(InterfaceIconBuilder::Build(file, folder.path() / "art", package(), result, error))
        << error;
    EXPECT_TRUE(result.upToDate);
    EXPECT_EQ(fs::last_write_time(output()), later);

    // Changed art makes the bundle again.
    fs::last_write_time(folder.path() / "art/color/svg/1F600.svg", later + std::chrono::hours(1));
    ASSERT_TRUE(InterfaceIconBuilder::Build(file, folder.path() / "art", package(), result, error))
        << error;
    EXPECT_FALSE(result.upToDate);

    // So does a newer file the game could not open.
    folder.Write("package/coloring", "not a zip");
    // At three hours ahead the file is newer than the art at two, so by time alone it would be
    // kept; only the attempt to open it can cause the new build.
    fs::last_write_time(output(), later + std::chrono::hours(2));
    ASSERT_TRUE(InterfaceIconBuilder::Build(file, folder.path() / "art", package(), result, error))
        << error;
    EXPECT_FALSE(result.upToDate);
    EXPECT_NE(Open(), nullptr);

    // A build that fails leaves the last good bundle in place.
    EXPECT_FALSE(
        Build(R"({"version": 9, "size": 64, "margin": 0.06, "pictures": {"a": "1F431"}})", error));
    const auto kept = Open();
    ASSERT_NE(kept, nullptr);
    // Version 4 is from the last good build; the failed one asked for 9.
    EXPECT_EQ(kept->version(), 4u);
}

// The names the coloring screen asks for, in the package the build made from the authored
// data and the real art.
TEST(InterfaceIconBuilderPackageTest, PackageHoldsEveryColoringScreenPicture) {
    const fs::path before = engine::Paths::packageFolder();
    engine::Paths::SetPackageFolder(COLORBOOK_TEST_PACKAGE_DIR);
    const fs::path path = engine::BundleStore::PackagePath("coloring");
    // The package folder is a setting shared by the whole process, so it is put back before the
    // first assertion that could leave the test.
    engine::Paths::SetPackageFolder(before);
    ASSERT_FALSE(path.empty()) << "no coloring bundle in " << COLORBOOK_TEST_PACKAGE_DIR;
    std::string error;
    const auto bundle = engine::Bundle::OpenFile(path, error);
    ASSERT_NE(bundle, nullptr) << error;

    const std::pair<const char*, int> expected[] = {
        {"tool_pencil", 256},     {"tool_marker", 256},       {"tool_spray", 256},
        {"tool_paintbrush", 256}, {"tool_fill", 256},         {"tool_wallpaper", 256},
        {"tool_sparkles", 256},   {"button_undo", 256},       {"button_redo", 256},
        {"button_clear", 256},    {"button_save", 256},       {"button_screenshot", 256},
        {"button_back", 256},     {"button_fullscreen", 256}, {"palette_swatch", 256},
        {"tool_frame", 256},      {"sparkle_marker", 64},
    };
    for (const auto& [name, side] : expected) {
        const auto asset = bundle->Load(name, error);
        ASSERT_NE(asset, nullptr) << error;
        ASSERT_NE(asset->sprite, nullptr) << name;
        EXPECT_EQ(asset->sprite->rect(), (engine::PixelRect{0, 0, side, side})) << name;
    }
    // The loop has found every expected name, so an equal count means that the bundle holds no
    // other picture. A picture added to the data must be added to the list as well.
    EXPECT_EQ(bundle->assetNames().size(), std::size(expected));
}

}  // namespace

}  // namespace builder
