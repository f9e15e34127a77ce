/*
 * Adds two books to a Catalogue and compares its JSON text with the expected document, field order
 * included.
 */
#include "builder/Catalogue.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace builder {

namespace {

TEST(CatalogueTest, TextListsBooksPagesAndBundlesInOrder) {
    Catalogue catalogue;
    catalogue.Add({"animals", {"0_animals", "1_animals"}, {{"animals.4x3", 1, 1577135}}});
    catalogue.Add({"music", {"0_music"}, {{"music.4x3", 3, 10}, {"music.16x9", 3, 20}}});
    // ordered_json keeps fields as they were written; plain json would sort them by name on both
    // sides and hide a change of order in the dumps compared below.
    const auto text = nlohmann::ordered_json::parse(catalogue.Text());
    const auto expected = nlohmann::ordered_json::parse(R"({"books": [
        {"bookName": "animals", "pages": ["0_animals", "1_animals"],
         "bundles": [{"name": "animals.4x3", "version": 1, "size": 1577135}]},
        {"bookName": "music", "pages": ["0_music"],
         "bundles": [{"name": "music.4x3", "version": 3, "size": 10},
                     {"name": "music.16x9", "version": 3, "size": 20}]}]})");
    EXPECT_EQ(text, expected);
    EXPECT_EQ(text.dump(), expected.dump()) << "the fields keep their order";
}

}  // namespace

}  // namespace builder
