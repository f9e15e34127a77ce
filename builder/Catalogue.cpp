/*
 * Gathers books in memory and writes them out as one indented JSON text. Add moves each book in,
 * Text builds the whole document, and Write hands that to AtomicFile.
 */
#include "builder/Catalogue.h"

#include <nlohmann/json.hpp>
#include <system_error>
#include <utility>

#include "engine/platform/AtomicFile.h"

namespace builder {

void Catalogue::Add(CatalogueBook book) {
    books_.push_back(std::move(book));
}

std::string Catalogue::Text() const {
    using ordered_json = nlohmann::ordered_json;
    // Starting from an array makes a catalogue without books give [] and not null.
    ordered_json books = ordered_json::array();
    for (const CatalogueBook& book : books_) {
        ordered_json bundles = ordered_json::array();
        for (const protocol::CatalogueBundle& bundle : book.bundles) {
            bundles.push_back(
                {{"name", bundle.name}, {"version", bundle.version}, {"size", bundle.size}});
        }
        // ordered_json keeps the keys in the order they are set here.
        ordered_json item;
        item["bookName"] = book.bookName;
        item["pages"] = book.pages;
        item["bundles"] = std::move(bundles);
        books.push_back(std::move(item));
    }
    ordered_json root;
    root["books"] = std::move(books);
    return root.dump(2) + "\n";
}

bool Catalogue::Write(const std::filesystem::path& path, std::string& error) const {
    // When every book is packaged, no bundle has made the server's folder yet.
    std::error_code ignored;
    // A failure here is not reported by itself; the result is that of the write below.
    std::filesystem::create_directories(path.parent_path(), ignored);
    return engine::AtomicFile::Write(path.string(), Text(), error);
}

}  // namespace builder
