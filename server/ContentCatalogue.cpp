/*
 * Reads the catalogue text into books and bundles, leaving out bad entries one by one instead of
 * refusing the whole file. Load fetches the text and hands it to Parse, which walks the books
 * array and lets Reader check each book and bundle. The Find methods serve Parse as well as
 * callers: they look through what has been accepted so far, so the first listing of a name wins.
 */
#include "server/ContentCatalogue.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/assets/SafeName.h"
#include "engine/core/Log.h"

namespace server {

namespace {

using nlohmann::json;

// Names become file names and parts of reference strings on the game's side.
std::optional<std::string> SafeNameOf(const json& value) {
    if (!value.is_string() || !engine::SafeName::IsSafe(value.get_ref<const std::string&>())) {
        return std::nullopt;
    }
    return value.get<std::string>();
}

// Null when the member is absent. The pointer leads into the parsed document, so it must not
// outlive it.
const json* Member(const json& object, const char* name) {
    const auto found = object.find(name);
    return found == object.end() ? nullptr : &*found;
}

// Checks single entries and logs each one it refuses under the catalogue's source name. It keeps
// only a reference to that name, so the string must outlive the reader.
class Reader {
public:
    explicit Reader(const std::string& source) : source_(source) {}

    void Skip(const std::string& what, const std::string& why) const {
        engine::Log::Warning(source_ + ": " + what + " skipped: " + why);
    }

    // False, logged, when the book cannot be offered at all.
    bool ReadBook(const json& entry, const std::string& label, protocol::BookInfo& book) const {
        if (!entry.is_object()) {
            Skip(label, "not an object");
            return false;
        }
        const json* name = Member(entry, "bookName");
        const std::optional<std::string> bookName = name ? SafeNameOf(*name) : std::nullopt;
        if (!bookName) {
            Skip(label, "bookName is not a safe name");
            return false;
        }
        const json* pages = Member(entry, "pages");
        if (!pages || !pages->is_array()) {
            Skip("book " + *bookName, "pages is not an array");
            return false;
        }
        // The book is filled only from here on, once its name and page array have passed, so a
        // refused entry leaves it untouched.
        book.bookName = *bookName;
        for (size_t i = 0; i < pages->size(); ++i) {
            if (std::optional<std::string> page = SafeNameOf((*pages)[i])) {
                book.pages.push_back(std::move(*page));
            } else {
                // A bad page costs only itself: with pages "a", a bad one and "c", the book keeps
                // "a" and "c". The index logged is the one in the catalogue, not in the shortened
                // list.
                Skip("page " + std::to_string(i) + " of book " + *bookName, "not a safe name");
            }
        }
        return true;
    }

    std::optional<protocol::CatalogueBundle> ReadBundle(const json& entry,
                                                        const std::string& label) const {
        if (!entry.is_object()) {
            Skip(label, "not an object");
            return std::nullopt;
        }
        protocol::CatalogueBundle bundle;
        const json* name = Member(entry, "name");
        const std::optional<std::string> bundleName = name ? SafeNameOf(*name) : std::nullopt;
        if (!bundleName) {
            Skip(label, "name is not a safe name");
            return std::nullopt;
        }
        bundle.name = *bundleName;
        const json* version = Member(entry, "version");
        // The parser marks only whole numbers without a sign as unsigned, so -1 and 1.0 are
        // refused. The range test runs on 64 bits before the narrowing below: 4294967295 passes,
        // while 4294967296 would otherwise wrap to 0.
        if (!version || !version->is_number_unsigned() ||
            version->get<uint64_t>() > std::numeric_limits<uint32_t>::max()) {
            Skip("bundle " + bundle.name, "version is not a whole number below 2^32");
            return std::nullopt;
        }
        bundle.version = version->get<uint32_t>();
        const json* size = Member(entry, "size");
        if (!size || !size->is_number_unsigned()) {
            Skip("bundle " + bundle.name, "size is not a whole number");
            return std::nullopt;
        }
        bundle.size = size->get<uint64_t>();
        return bundle;
    }

private:
    const std::string& source_;
};

}  // namespace

ContentCatalogue ContentCatalogue::Load(const std::string& contentDir) {
    if (contentDir.empty()) {
        engine::Log::Info("no content folder, no books offered");
        return {};
    }
    const std::string path = (std::filesystem::path(contentDir) / kFileName).string();
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        engine::Log::Warning("content catalogue " + path + " is unreadable, no books offered");
        return {};
    }
    std::stringstream text;
    text << file.rdbuf();
    return Parse(text.str(), "content catalogue " + path);
}

ContentCatalogue ContentCatalogue::Parse(std::string_view text, const std::string& source) {
    // With exceptions turned off, malformed text yields a discarded value, which is not an object
    // and so ends in the same warning as a wrong layout.
    const json root = json::parse(text, nullptr, false);
    const json* books = root.is_object() ? Member(root, "books") : nullptr;
    if (!books || !books->is_array()) {
        engine::Log::Warning(source + " is not an object with a \"books\" array, no books offered");
        return {};
    }
    const Reader reader(source);
    ContentCatalogue catalogue;
    for (size_t i = 0; i < books->size(); ++i) {
        const json& entry = (*books)[i];
        protocol::BookInfo book;
        if (!reader.ReadBook(entry, "book " + std::to_string(i), book)) {
            continue;
        }
        // Tested before the bundles are read, so a repeated book adds neither its pages nor its
        // bundles.
        if (catalogue.FindBook(book.bookName)) {
            reader.Skip("book " + book.bookName, "listed twice");
            continue;
        }
        const json* bundles = Member(entry, "bundles");
        // Bundles are optional: without the member, or with one of the wrong type, the book is
        // still offered.
        if (bundles && !bundles->is_array()) {
            reader.Skip("bundles of book " + book.bookName, "not an array");
        } else if (bundles) {
            for (size_t b = 0; b < bundles->size(); ++b) {
                std::optional<protocol::CatalogueBundle> bundle = reader.ReadBundle(
                    (*bundles)[b], "bundle " + std::to_string(b) + " of book " + book.bookName);
                // Searches the bundles of all books accepted so far, not just this one's, because
                // they share one flat list in which a name must be unique.
                if (bundle && catalogue.FindBundle(bundle->name)) {
                    reader.Skip("bundle " + bundle->name, "listed twice");
                } else if (bundle) {
                    catalogue.bundles_.push_back(std::move(*bundle));
                }
            }
        }
        catalogue.books_.push_back(std::move(book));
    }
    engine::Log::Info(source + ": " + std::to_string(catalogue.books_.size()) + " books, " +
                      std::to_string(catalogue.bundles_.size()) + " bundles");
    return catalogue;
}

// Points into the catalogue's vector, so the result is good only while the catalogue lives and is
// not assigned anew.
const protocol::BookInfo* ContentCatalogue::FindBook(std::string_view bookName) const {
    const auto found = std::find_if(books_.begin(), books_.end(), [&](const protocol::BookInfo& b) {
        return b.bookName == bookName;
    });
    return found == books_.end() ? nullptr : &*found;
}

const protocol::CatalogueBundle* ContentCatalogue::FindBundle(std::string_view name) const {
    const auto found =
        std::find_if(bundles_.begin(), bundles_.end(),
                     [&](const protocol::CatalogueBundle& b) { return b.name == name; });
    return found == bundles_.end() ? nullptr : &*found;
}

}  // namespace server
