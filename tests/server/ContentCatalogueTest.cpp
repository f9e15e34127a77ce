/*
 * Checks how a JSON catalogue of books and bundles is read. Parse takes the text and a label that
 * starts its log messages; Load takes a folder and reads catalogue.json from it. Errors never
 * reach the caller as exceptions in these tests: an unusable text gives an empty catalogue, and a
 * bad entry is skipped while its neighbours stay. Each test therefore captures the log as well and
 * checks the message beside the resulting lists.
 */
#include "server/ContentCatalogue.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/LogCapture.h"
#include "tests/support/TemporaryFolder.h"

namespace server {

using engine::LogType;

namespace {

namespace fs = std::filesystem;

// Reduces the books to their names in catalogue order, so that a test can compare the whole list
// at once.
std::vector<std::string> BookNames(const ContentCatalogue& catalogue) {
    std::vector<std::string> names;
    for (const protocol::BookInfo& book : catalogue.books()) {
        names.push_back(book.bookName);
    }
    return names;
}

// The catalogue keeps the bundles of all books in one list, so these names are not grouped by
// book.
std::vector<std::string> BundleNames(const ContentCatalogue& catalogue) {
    std::vector<std::string> names;
    for (const protocol::CatalogueBundle& bundle : catalogue.bundles()) {
        names.push_back(bundle.name);
    }
    return names;
}

TEST(ContentCatalogueTest, ReadsBooksAndBundlesInCatalogueOrder) {
    LogCapture log;
    // The version 4294967295 is 2^32 - 1, the largest accepted, and a size of 0 is allowed. The
    // second book has no bundles member, which is no error, and its bundleURL is not taken over.
    const ContentCatalogue catalogue = ContentCatalogue::Parse(
        R"({"books": [
            {"bookName": "music", "pages": ["0_music", "1_music"], "extra": true,
             "bundles": [{"name": "music.4x3", "version": 1, "size": 1577135},
                         {"name": "music.16x9", "version": 4294967295, "size": 0}]},
            {"bookName": "animals", "pages": [], "bundleURL": "ignored"}]})",
        "test catalogue");
    ASSERT_EQ(BookNames(catalogue), (std::vector<std::string>{"music", "animals"}));
    EXPECT_EQ(catalogue.books()[0].pages, (std::vector<std::string>{"0_music", "1_music"}));
    EXPECT_EQ(catalogue.books()[1].bundleURL, "");
    ASSERT_EQ(BundleNames(catalogue), (std::vector<std::string>{"music.4x3", "music.16x9"}));
    EXPECT_EQ(catalogue.FindBundle("music.4x3")->size, 1577135u);
    EXPECT_EQ(catalogue.FindBundle("music.16x9")->version, 4294967295u);
    // The result points into the catalogue's own list, so it is valid only while the catalogue
    // lives.
    EXPECT_EQ(catalogue.FindBook("animals"), &catalogue.books()[1]);
    EXPECT_EQ(catalogue.FindBook("dinosaurs"), nullptr);
    // The lookup wants the full bundle name; the name of the book is not enough.
    EXPECT_EQ(catalogue.FindBundle("music"), nullptr);
    EXPECT_EQ(log.Count(LogType::WARNING), 0u);
    EXPECT_TRUE(log.Contains(LogType::LOG, "test catalogue: 2 books, 2 bundles"));
}

TEST(ContentCatalogueTest, ATextThatIsNoCatalogueOffersNothing) {
    // These are texts that do not parse, among them one cut off after the opening bracket, and
    // valid JSON without an object holding a books array.
    const std::vector<std::string> texts = {
        "", "not json", "[1]", "null", R"({"books": {}})", R"({"list": []})", R"({"books": [)",
    };
    for (const std::string& text : texts) {
        LogCapture log;
        const ContentCatalogue catalogue = ContentCatalogue::Parse(text, "cat");
        EXPECT_TRUE(catalogue.books().empty()) << text;
        EXPECT_EQ(log.Count(LogType::WARNING,
                            "cat is not an object with a \"books\" array, no books offered"),
                  1u)
            << text;
    }
}

// Each entry is one book, after a good book "music" with the bundle "music.4x3"; the log line is
// the warning the entry must cause.
TEST(ContentCatalogueTest, SkipsEntriesWithUnsafeNamesOrWrongTypes) {
    // One book entry as JSON, the names of the books and bundles that must remain, and the one
    // warning expected.
    struct Case {
        std::string book;
        std::vector<std::string> books;
        std::vector<std::string> bundles;
        std::string warning;
    };
    // The tested entry comes second, so warnings call it book 1 until its name is accepted, and by
    // name afterwards. A bad name, pages that are no array or a repeated book name drop the whole
    // book. A bad page or bundle drops only itself: monster stays, and ok.4x3 is kept after a
    // refused neighbour. Bundle names must be unique across books, so music.4x3 under monster is
    // refused. The version 4294967296 is 2^32, the first one too large.
    const std::vector<Case> cases = {
        {R"(5)", {"music"}, {"music.4x3"}, "cat: book 1 skipped: not an object"},
        {R"({"pages": []})",
         {"music"},
         {"music.4x3"},
         "cat: book 1 skipped: bookName is not a safe name"},
        {R"({"bookName": "../etc", "pages": []})",
         {"music"},
         {"music.4x3"},
         "cat: book 1 skipped: bookName is not a safe name"},
        {R"({"bookName": 7, "pages": []})",
         {"music"},
         {"music.4x3"},
         "cat: book 1 skipped: bookName is not a safe name"},
        {R"({"bookName": "monster", "pages": "0_monster"})",
         {"music"},
         {"music.4x3"},
         "cat: book monster skipped: pages is not an array"},
        {R"({"bookName": "monster"})",
         {"music"},
         {"music.4x3"},
         "cat: book monster skipped: pages is not an array"},
        {R"({"bookName": "music", "pages": []})",
         {"music"},
         {"music.4x3"},
         "cat: book music skipped: listed twice"},
        {R"({"bookName": "monster", "pages": ["0_monster", "a/b"]})",
         {"music", "monster"},
         {"music.4x3"},
         "cat: page 1 of book monster skipped: not a safe name"},
        {R"({"bookName": "monster", "pages": [], "bundles": {"name": "monster.4x3"}})",
         {"music", "monster"},
         {"music.4x3"},
         "cat: bundles of book monster skipped: not an array"},
        {R"({"bookName": "monster", "pages": [], "bundles": ["monster.4x3"]})",
         {"music", "monster"},
         {"music.4x3"},
         "cat: bundle 0 of book monster skipped: not an object"},
        {R"({"bookName": "monster", "pages": [], "bundles": [
            {"name": "monster%4x3", "version": 1, "size": 1}, {"name": "ok.4x3", "version": 1, "size": 1}]})",
         {"music", "monster"},
         {"music.4x3", "ok.4x3"},
         "cat: bundle 0 of book monster skipped: name is not a safe name"},
        {R"({"bookName": "monster", "pages": [], "bundles": [{"name": "m", "version": -1, "size": 1}]})",
         {"music", "monster"},
         {"music.4x3"},
         "cat: bundle m skipped: version is not a whole number below 2^32"},
        {R"({"bookName": "monster", "pages": [], "bundles": [{"name": "m", "version": 4294967296, "size": 1}]})",
         {"music", "monster"},
         {"music.4x3"},
         "cat: bundle m skipped: version is not a whole number below 2^32"},
        {R"({"bookName": "monster", "pages": [], "bundles": [{"name": "m", "version": "1", "size": 1}]})",
         {"music", "monster"},
         {"music.4x3"},
         "cat: bundle m skipped: version is not a whole number below 2^32"},
        {R"({"bookName": "monster", "pages": [], "bundles": [{"name": "m", "version": 1, "size": 1.5}]})",
         {"music", "monster"},
         {"music.4x3"},
         "cat: bundle m skipped: size is not a whole number"},
        {R"({"bookName": "monster", "pages": [], "bundles": [{"name": "m", "version": 1}]})",
         {"music", "monster"},
         {"music.4x3"},
         "cat: bundle m skipped: size is not a whole number"},
        {R"({"bookName": "monster", "pages": [], "bundles": [{"name": "music.4x3", "version": 2, "size": 1}]})",
         {"music", "monster"},
         {"music.4x3"},
         "cat: bundle music.4x3 skipped: listed twice"},
    };
    for (const Case& c : cases) {
        LogCapture log;
        // The entry is pasted after the good book, so each case also shows that a bad entry does
        // not harm the one before it.
        const ContentCatalogue catalogue = ContentCatalogue::Parse(
            R"({"books": [{"bookName": "music", "pages": ["0_music"],
                "bundles": [{"name": "music.4x3", "version": 3, "size": 10}]}, )" +
                c.book + "]}",
            "cat");
        EXPECT_EQ(BookNames(catalogue), c.books) << c.book;
        EXPECT_EQ(BundleNames(catalogue), c.bundles) << c.book;
        // The duplicate in the last case has version 2, so a 3 here proves that the first entry
        // was kept.
        EXPECT_EQ(catalogue.FindBundle("music.4x3")->version, 3u) << c.book;
        // Together with the next check this means that the expected warning is the only one.
        EXPECT_EQ(log.Count(LogType::WARNING), 1u) << c.book;
        EXPECT_TRUE(log.Contains(LogType::WARNING, c.warning)) << c.book;
    }
}

TEST(ContentCatalogueTest, LoadsTheFolderCatalogueAndLogsOnceWithoutOne) {
    const TemporaryFolder temporary("colorbook-catalogue");
    const fs::path& folder = temporary.path();
    ASSERT_FALSE(folder.empty()) << "cannot create a temporary folder";
    {
        // The block ends this capture before the catalogue file is written, so the counts cover
        // only the two loads without one.
        LogCapture log;
        // A folder without the file is worth a warning, while an empty folder setting is only
        // noted as an ordinary log line. Both give an empty catalogue.
        EXPECT_TRUE(ContentCatalogue::Load(folder.string()).books().empty());
        EXPECT_TRUE(ContentCatalogue::Load("").books().empty());
        const std::string path = (folder / "catalogue.json").string();
        EXPECT_EQ(log.Count(LogType::WARNING,
                            "content catalogue " + path + " is unreadable, no books offered"),
                  1u);
        EXPECT_EQ(log.Count(LogType::LOG, "no content folder, no books offered"), 1u);
        EXPECT_EQ(log.Count(LogType::WARNING), 1u);
    }
    // The temporary stream is closed at the end of this statement, so Load below finds the
    // complete file.
    std::ofstream(folder / "catalogue.json")
        << R"({"books": [{"bookName": "music", "pages": []}]})";
    EXPECT_EQ(BookNames(ContentCatalogue::Load(folder.string())),
              std::vector<std::string>{"music"});
}

}  // namespace

}  // namespace server
