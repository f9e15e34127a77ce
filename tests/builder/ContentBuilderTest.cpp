/*
 * Runs the whole content build on two small books and inspects the files it leaves. The fixture
 * writes the art, its licence and books.json into a temporary folder; Build reads them and writes
 * below outDir, the packaged book into the package folder and the other into the server folder.
 * One successful run is shared by the Expect functions, each looking at one kind of output. The
 * other tests spoil the sources first and check the refusal, its message and what was written.
 */
#include "builder/ContentBuilder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <nlohmann/json.hpp>

#include "engine/assets/Bundle.h"
#include "tests/builder/ContentTestArt.h"
#include "tests/support/TemporaryFolder.h"

namespace builder {

namespace {

using nlohmann::json;

// A missing file reads as "", which the text comparisons and json::parse then fail on.
std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Two books of fixture art, one packaged and one for download, for the smallest class.
BuildSettings WriteSources(const TemporaryFolder& folder) {
    folder.Write("art/color/svg/A1.svg", kTwoSquaresSvg);
    folder.Write("art/color/svg/A2.svg", kNarrowGapSvg);
    folder.Write("art/LICENSE.txt", "the art licence");
    json books = {{"books", json::array()}};
    for (const char* key : {"animals", "music"}) {
        json pages = json::array();
        for (int i = 0; i < 15; ++i) {
            // Even pages use A1 and odd ones A2, in both books. The tests that change A2 rely on
            // this: page 1 is affected and page 0 is not.
            pages.push_back(i % 2 ? "A2" : "A1");
        }
        books["books"].push_back({{"key", key},
                                  {"version", 3},
                                  {"color", "#ff0000"},
                                  {"frame", "A1"},
                                  {"pages", pages}});
    }
    // music leaves the field out and so becomes the book for download.
    books["books"][0]["packaged"] = true;
    folder.Write("data/books.json", books.dump());
    BuildSettings settings;
    settings.dataDir = folder.path() / "data";
    settings.artDir = folder.path() / "art";
    // Only named, not created: a test below checks that a refused build leaves it absent.
    settings.outDir = folder.path() / "out";
    // A single class keeps the build short and fixes the page size at 2048 x 878.
    settings.classes = {"21x9"};
    return settings;
}

// Each test gets its own folder and settings, so it may overwrite art or change paths without
// touching the others.
class ContentBuilderTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = std::make_unique<TemporaryFolder>();
        settings = WriteSources(*folder);
    }

    std::unique_ptr<TemporaryFolder> folder;
    BuildSettings settings;
};

// The ASSERTs here leave only this function, so the caller still goes on to the other outputs.
void ExpectBookBundles(const BuildSettings& settings, const ContentReport& report) {
    const auto package = settings.packageDir();
    const auto served = settings.serverDir() / "Linux";
    // Each book's bundle must be in one place only: in the package or among the served files, not
    // in both.
    EXPECT_TRUE(std::filesystem::exists(package / "animals.21x9"));
    EXPECT_FALSE(std::filesystem::exists(served / "animals.21x9"));
    EXPECT_TRUE(std::filesystem::exists(served / "music.21x9"));
    EXPECT_FALSE(std::filesystem::exists(package / "music.21x9"));
    EXPECT_TRUE(std::filesystem::exists(package / "icons"));

    std::string error;
    auto book = engine::Bundle::OpenFile(served / "music.21x9", error);
    ASSERT_NE(book, nullptr) << error;
    EXPECT_EQ(book->version(), 3u);
    // Fifteen pages with an outline, a region and an icon each: 15 * 3 = 45.
    EXPECT_EQ(book->assetNames().size(), 45u);
    const auto outline = book->Load("14_music_outline", error);
    ASSERT_NE(outline, nullptr) << error;
    EXPECT_EQ(outline->texture->width(), 2048);
    EXPECT_EQ(outline->texture->height(), 878);
    const auto region = book->Load("0_music_region", error);
    ASSERT_NE(region, nullptr) << error;
    EXPECT_EQ(region->texture->height(), 878);
    const auto icon = book->Load("3_music_icon", error);
    ASSERT_NE(icon, nullptr) << error;
    EXPECT_EQ(icon->texture->width(), 432);
    EXPECT_EQ(icon->texture->pixels()[3], 255) << "the thumbnail is drawn on opaque white";
    EXPECT_EQ(icon->texture->pixels()[0], 255);

    // Two books of fifteen pages, in list order, so entries 0 and 1 are the first pages of
    // animals, drawn from A1 and A2. A2's middle line stops just short of the bottom, yet it must
    // give as many regions as A1, whose line closes.
    ASSERT_EQ(report.pages.size(), 30u);
    EXPECT_EQ(report.pages[0].regionCounts, std::vector<int>{3});
    EXPECT_EQ(report.pages[1].regionCounts, std::vector<int>{3});
}

void ExpectIcons(const BuildSettings& settings) {
    std::string error;
    auto icons = engine::Bundle::OpenFile(settings.packageDir() / "icons", error);
    ASSERT_NE(icons, nullptr) << error;
    // 2 * 15 page icons and 2 frames. The book for download is included, so its icons are in the
    // package before its own bundle is.
    EXPECT_EQ(icons->assetNames().size(), 32u);
    EXPECT_TRUE(icons->Contains("14_animals_icon"));
    EXPECT_TRUE(icons->Contains("0_music_icon"));
    EXPECT_TRUE(icons->Contains("animals_frame"));
    const auto frame = icons->Load("music_frame", error);
    ASSERT_NE(frame, nullptr) << error;
    const auto& pixels = frame->texture->pixels();
    // The frame is 512 pixels wide with 4 bytes a pixel: (256, 20) starts at (20 * 512 + 256) * 4
    // = 41984. The pointer is good only while the frame is held.
    const auto pixel = [&](int x, int y) { return &pixels[(size_t(y) * 512 + x) * 4]; };
    EXPECT_EQ(pixel(256, 256)[3], 0) << "the inside stays transparent";
    // The fixture's colour is #ff0000, hence full red, no green and an opaque alpha.
    EXPECT_EQ(pixel(256, 20)[0], 255) << "the border in the book's colour";
    EXPECT_EQ(pixel(256, 20)[1], 0);
    EXPECT_EQ(pixel(256, 20)[3], 255);
    EXPECT_GT(pixel(40, 40)[3], 0) << "the decoration in the corner";
}

// The catalogue lists the packaged book as well as the served one. Each size must equal that of
// the written file, which lies in a different folder for each book.
void ExpectCatalogue(const BuildSettings& settings) {
    const json catalogue = json::parse(ReadText(settings.serverDir() / "catalogue.json"));
    ASSERT_EQ(catalogue["books"].size(), 2u);
    const json& animals = catalogue["books"][0];
    EXPECT_EQ(animals["bookName"], "animals");
    EXPECT_EQ(animals["pages"].size(), 15u);
    EXPECT_EQ(animals["pages"][14], "14_animals");
    ASSERT_EQ(animals["bundles"].size(), 1u);
    EXPECT_EQ(animals["bundles"][0]["name"], "animals.21x9");
    EXPECT_EQ(animals["bundles"][0]["version"], 3);
    EXPECT_EQ(animals["bundles"][0]["size"],
              std::filesystem::file_size(settings.packageDir() / "animals.21x9"));
    const json& music = catalogue["books"][1];
    EXPECT_EQ(music["bookName"], "music");
    EXPECT_EQ(music["bundles"][0]["size"],
              std::filesystem::file_size(settings.serverDir() / "Linux" / "music.21x9"));
}

// The licence is compared whole, as it is copied from the art folder; the credits only have to
// mention the art set and its licence.
void ExpectCredits(const BuildSettings& settings) {
    EXPECT_EQ(ReadText(settings.packageDir() / "ART-LICENSE.txt"), "the art licence");
    const std::string credits = ReadText(settings.packageDir() / "CREDITS.txt");
    EXPECT_NE(credits.find("OpenMoji 17.0.0"), std::string::npos);
    EXPECT_NE(credits.find("CC BY-SA 4.0"), std::string::npos);
}

// One build checked from every side: pages are large and a build takes a while.
TEST_F(ContentBuilderTest, BuildsTheBundlesTheIconsTheCatalogueAndTheCredits) {
    ContentReport report;
    std::string error;
    // The checks below open the built files, so a failed build ends the test here.
    ASSERT_TRUE(ContentBuilder::Build(settings, 0, report, error)) << error;
    {
        // The braces end each trace with its section, so a failure carries one label only.
        SCOPED_TRACE("book bundles");
        ExpectBookBundles(settings, report);
    }
    {
        SCOPED_TRACE("icons");
        ExpectIcons(settings);
    }
    {
        SCOPED_TRACE("catalogue");
        ExpectCatalogue(settings);
    }
    {
        SCOPED_TRACE("credits");
        ExpectCredits(settings);
    }
}

TEST_F(ContentBuilderTest, APageWhoseFigureIsOneAreaFailsTheBuildByNameUnlessAccepted) {
    // Replaces the art after SetUp wrote it, so the odd pages of both books now show a figure
    // whose halves run together.
    folder->Write("art/color/svg/A2.svg", kOpenGapSvg);
    ContentReport report;
    std::string error;
    EXPECT_FALSE(ContentBuilder::Build(settings, 0, report, error));
    EXPECT_NE(error.find("1_animals (A2) 21x9: the figure is one area"), std::string::npos)
        << error;
    // The search would also hit "10_animals", but that is an even page too and uses A1.
    EXPECT_EQ(error.find("0_animals"), std::string::npos) << error;
    EXPECT_TRUE(std::filesystem::exists(settings.packageDir() / "animals.21x9"))
        << "the pages are written to be looked at";
    ASSERT_EQ(report.pages.size(), 30u);
    EXPECT_TRUE(report.pages[1].findings.at(0).oneArea);

    // Acceptance goes by the art's name, not by page, so one entry covers the odd pages of both
    // books. The build runs again over the output of the first one.
    settings.oneAreaArt = {"A2"};
    EXPECT_TRUE(ContentBuilder::Build(settings, 0, report, error)) << error;
}

TEST_F(ContentBuilderTest, MissingArtOrBooksFailBeforeAnythingIsWritten) {
    // Both books use A2, and the message names the book together with the art.
    std::filesystem::remove(folder->path() / "art/color/svg/A2.svg");
    ContentReport report;
    std::string error;
    EXPECT_FALSE(ContentBuilder::Build(settings, 0, report, error));
    EXPECT_NE(error.find("animals:A2"), std::string::npos) << error;
    // The missing art has to be noticed before the output folder is made.
    EXPECT_FALSE(std::filesystem::exists(settings.outDir));

    // The error string is not cleared between the builds; each check looks for a fragment that the
    // earlier messages are not expected to contain.
    settings.artDir = folder->path() / "nowhere";
    EXPECT_FALSE(ContentBuilder::Build(settings, 0, report, error));
    EXPECT_NE(error.find("fetch-art"), std::string::npos) << error;

    settings.artDir = folder->path() / "art";
    // A2 is still missing at this point, yet the message has to be about the list, whose "books"
    // is a string and not an array.
    folder->Write("data/books.json", R"({"books": "none"})");
    EXPECT_FALSE(ContentBuilder::Build(settings, 0, report, error));
    EXPECT_NE(error.find("books.json"), std::string::npos) << error;
}

}  // namespace

}  // namespace builder
