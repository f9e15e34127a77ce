#pragma once
// What the content folder offers the game: its books with their pages, and the content bundles
// with their versions and sizes, read once from <content folder>/catalogue.json.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "protocol/BookInfo.h"
#include "protocol/CatalogueBundle.h"

namespace server {

class ContentCatalogue {
public:
    static constexpr char kFileName[] = "catalogue.json";

    // The catalogue of the folder. Without a folder, or with a catalogue that cannot be read,
    // nothing is offered; that is logged once here, as is every entry left out.
    static ContentCatalogue Load(const std::string& contentDir);
    // The same from a catalogue's text; source names it in the log lines.
    static ContentCatalogue Parse(std::string_view text, const std::string& source);

    // In catalogue order, each with an empty bundleURL: the game asks for addresses itself.
    const std::vector<protocol::BookInfo>& books() const { return books_; }
    const std::vector<protocol::CatalogueBundle>& bundles() const { return bundles_; }
    // None for a name the catalogue does not offer.
    const protocol::BookInfo* FindBook(std::string_view bookName) const;
    const protocol::CatalogueBundle* FindBundle(std::string_view name) const;

private:
    std::vector<protocol::BookInfo> books_;
    std::vector<protocol::CatalogueBundle> bundles_;
};

}  // namespace server
