/*
 * Hands book lists as JSON text to BookList::Parse and checks either the fields that come out or
 * the refusal and a fragment of its message. Book and WithPages build a plain book with fifteen
 * pages; the refusal cases spoil a fresh list made from it. The project's own books.json goes
 * through BookList::Load, so a mistake in the real content fails here too.
 */
#include "builder/BookList.h"

#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>

namespace builder {

namespace {

using nlohmann::json;

// The colour mixes upper and lower case on purpose of the reading test, which expects the bytes
// f4, aa, 41. The pages start empty for WithPages to fill.
json Book(const std::string& key) {
    return {{"key", key},
            {"version", 2},
            {"color", "#F4aa41"},
            {"frame", "1F43E"},
            {"pages", json::array()}};
}

// Works on its own copy of the book. Even pages get the long id and odd ones the short, so art
// repeats within a book.
json WithPages(json book) {
    for (int i = 0; i < 15; ++i) {
        book["pages"].push_back(i % 2 ? "1F436" : "1F9D1-200D-1F692");
    }
    return book;
}

TEST(BookListTest, ReadsBooksInOrderWithTheirPageIds) {
    json root = {{"iconsVersion", 4},
                 {"books", {WithPages(Book("animals")), WithPages(Book("music"))}}};
    // Only the first book carries the field; the second shows that leaving it out means false.
    root["books"][0]["packaged"] = true;
    std::string error;
    const auto list = BookList::Parse(root.dump(), error);
    ASSERT_TRUE(list) << error;
    EXPECT_EQ(list->iconsVersion, 4u);
    ASSERT_EQ(list->books.size(), 2u);
    const BookEntry& animals = list->books[0];
    EXPECT_EQ(animals.key, "animals");
    EXPECT_TRUE(animals.packaged);
    EXPECT_FALSE(list->books[1].packaged);
    EXPECT_EQ(animals.version, 2u);
    EXPECT_EQ(animals.color, (std::array<uint8_t, 3>{0xf4, 0xaa, 0x41}));
    EXPECT_EQ(animals.frameArt, "1F43E");
    EXPECT_EQ(animals.pageArt[0], "1F9D1-200D-1F692");
    // An id is the page's index from 0, an underscore and the key, so the fifteenth is
    // "14_animals".
    const auto ids = animals.PageIds();
    ASSERT_EQ(ids.size(), 15u);
    EXPECT_EQ(ids.front(), "0_animals");
    EXPECT_EQ(ids.back(), "14_animals");
}

TEST(BookListTest, TheProjectsBookListIsValid) {
    std::string error;
    const auto list = BookList::Load(
        std::filesystem::path(COLORBOOK_TEST_SOURCE_DIR) / "content/data/books.json", error);
    ASSERT_TRUE(list) << error;
    std::vector<std::string> keys;
    for (const BookEntry& book : list->books) {
        keys.push_back(book.key);
    }
    // The order counts as well as the names: adding or moving a book in books.json needs the same
    // change here.
    EXPECT_EQ(keys, (std::vector<std::string>{"animals", "dinosaurs", "music", "water_world",
                                              "princesses", "technics", "monster", "professions"}));
    EXPECT_TRUE(list->books[0].packaged);
}

TEST(BookListTest, BrokenListsAreRefusedWithTheReason) {
    struct Case {
        const char* what;
        std::function<void(json&)> change;
        const char* reason;
    };
    // Each reason is a fragment looked for in the message. 4294967296 is 2^32, one more than 32
    // unsigned bits hold; "#12345g" has the right length but one digit that is not hexadecimal;
    // erase(0) leaves 14 pages.
    const std::vector<Case> cases = {
        {"unknown top field", [](json& r) { r["extra"] = 1; }, "unknown field"},
        {"no books", [](json& r) { r["books"] = json::array(); }, "books"},
        {"unsafe key", [](json& r) { r["books"][0]["key"] = "../x"; }, "safe key"},
        {"icons key", [](json& r) { r["books"][0]["key"] = "icons"; }, "icons bundle"},
        {"negative version", [](json& r) { r["books"][0]["version"] = -1; }, "version"},
        {"huge version", [](json& r) { r["books"][0]["version"] = 4294967296; }, "version"},
        {"bad colour", [](json& r) { r["books"][0]["color"] = "#12345g"; }, "color"},
        {"art path", [](json& r) { r["books"][0]["pages"][3] = "../../etc/passwd"; }, "page"},
        {"lower-case art", [](json& r) { r["books"][0]["frame"] = "1f43e"; }, "frame"},
        {"14 pages", [](json& r) { r["books"][0]["pages"].erase(0); }, "pages"},
        {"twice", [](json& r) { r["books"].push_back(r["books"][0]); }, "twice"},
        {"two packaged",
         [](json& r) {
             // The second book has another key, so that the list does not break the rule against
             // listing a book twice.
             r["books"].push_back(WithPages(Book("music")));
             r["books"][0]["packaged"] = true;
             r["books"][1]["packaged"] = true;
         },
         "packaged"},
        {"packaged not bool", [](json& r) { r["books"][0]["packaged"] = 1; }, "packaged"},
        {"unknown book field", [](json& r) { r["books"][0]["title"] = "x"; }, "unknown field"},
    };
    for (const Case& c : cases) {
        // Built anew for each case, so that one change cannot cause the next refusal.
        json root = {{"books", {WithPages(Book("animals"))}}};
        c.change(root);
        std::string error;
        EXPECT_FALSE(BookList::Parse(root.dump(), error)) << c.what;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
    }
    std::string error;
    // Text that is not complete JSON has to come back as a refusal; an exception would fail the
    // test.
    EXPECT_FALSE(BookList::Parse("{", error));
    EXPECT_FALSE(BookList::Load("/nonexistent/books.json", error));
    EXPECT_NE(error.find("/nonexistent/books.json"), std::string::npos);
}

}  // namespace

}  // namespace builder
