#pragma once
// The content server's list of books (server-content/catalogue.json): each book's pages and
// the bundles built for it, with their versions and byte sizes.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "protocol/CatalogueBundle.h"

namespace builder {

struct CatalogueBook {
    std::string bookName;
    std::vector<std::string> pages;
    std::vector<protocol::CatalogueBundle> bundles;
};

class Catalogue {
public:
    void Add(CatalogueBook book);
    const std::vector<CatalogueBook>& books() const { return books_; }

    // {"books": [{"bookName", "pages", "bundles": [{"name", "version", "size"}]}]}, in the
    // order the books were added.
    std::string Text() const;
    [[nodiscard]] bool Write(const std::filesystem::path& path, std::string& error) const;

private:
    std::vector<CatalogueBook> books_;
};

}  // namespace builder
