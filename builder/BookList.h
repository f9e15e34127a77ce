#pragma once
// The authored list of books (content/data/books.json): each book's key, bundle version, frame
// colour and decoration, and the art of its pages in display order.

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace builder {

struct BookEntry {
    std::string key;
    uint32_t version = 1;
    // The packaged book ships in the package folder; the others are served for download.
    bool packaged = false;
    std::array<uint8_t, 3> color{};
    // Art code points, such as "1F436".
    std::string frameArt;
    std::vector<std::string> pageArt;

    // "N_key" for each page, in display order.
    std::vector<std::string> PageIds() const;
};

struct BookList {
    static constexpr size_t kPagesPerBook = 15;

    uint32_t iconsVersion = 1;
    std::vector<BookEntry> books;

    // None, with a reason naming the file and the field, for a list that does not parse or
    // breaks a rule: safe keys, 15 pages, art names of hex code points, #rrggbb colours.
    [[nodiscard]] static std::optional<BookList> Load(const std::filesystem::path& file,
                                                      std::string& error);
    [[nodiscard]] static std::optional<BookList> Parse(const std::string& text, std::string& error);
};

}  // namespace builder
