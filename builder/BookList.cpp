/*
 * Turns the JSON text of a book list into checked BookEntry records, or into one message about the
 * first rule that is broken. Load reads the file and hands its text to Parse, which checks the
 * root object and then runs ParseBook on the books in list order. No partial list is returned: a
 * single bad book rejects the whole text. Callers have to go by the returned optional, not by
 * whether the error string is empty, since ParseBook writes to that string even for a book that
 * passes.
 */
#include "builder/BookList.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "engine/assets/SafeName.h"

namespace builder {

namespace {

using json = nlohmann::json;

// Art names become file names, so only code points joined by dashes pass.
bool IsArtName(const std::string& name) {
    // The empty test comes first because front() and back() are undefined on an empty string. The
    // loop takes uppercase hex only, so 1F436 and 1F468-200D pass while 1f436 does not.
    if (name.empty() || name.size() > 64 || name.front() == '-' || name.back() == '-') {
        return false;
    }
    for (char c : name) {
        const bool hex = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
        if (!hex && c != '-') {
            return false;
        }
    }
    return true;
}

// Reads two hex digits per channel, in either case: in #1F8000 the first pair gives 1 * 16 + 15 =
// 31, and the whole becomes 31, 128, 0. A bad digit in a later pair leaves the earlier channels
// written, so color counts only when the result is true.
bool ParseColor(const std::string& text, std::array<uint8_t, 3>& color) {
    if (text.size() != 7 || text[0] != '#') {
        return false;
    }
    for (size_t i = 0; i < 3; ++i) {
        unsigned value = 0;
        // Channel i takes the characters at 1 + 2i and 2 + 2i; the last pair ends at index 6,
        // within the length of 7 checked above.
        for (size_t j = 1 + i * 2; j < 3 + i * 2; ++j) {
            const char c = text[j];
            int digit = -1;
            if (c >= '0' && c <= '9') {
                digit = c - '0';
            } else if (c >= 'a' && c <= 'f') {
                digit = c - 'a' + 10;
            } else if (c >= 'A' && c <= 'F') {
                digit = c - 'A' + 10;
            }
            if (digit < 0) {
                return false;
            }
            value = value * 16 + unsigned(digit);
        }
        color[i] = uint8_t(value);
    }
    return true;
}

bool ParseVersion(const json& value, uint32_t& version) {
    // The JSON parser marks only whole numbers without a minus sign as unsigned, so -1 and 1.0
    // both fail. The range is tested at 64 bits before the narrowing below, which would turn
    // 4294967296 into 0.
    if (!value.is_number_unsigned() || value.get<uint64_t>() > UINT32_MAX) {
        return false;
    }
    version = value.get<uint32_t>();
    return true;
}

bool ParseBook(const json& item, BookEntry& book, std::string& reason) {
    if (!item.is_object()) {
        reason = "a book is not an object";
        return false;
    }
    // Unknown fields are refused because a misspelt "packaged", the one optional field, would
    // otherwise go unnoticed and leave the book at its default of false.
    for (const auto& [field, value] : item.items()) {
        if (field != "key" && field != "version" && field != "packaged" && field != "color" &&
            field != "frame" && field != "pages") {
            reason = "unknown field \"" + field + "\"";
            return false;
        }
    }
    // The order of the three tests matters here and below: reading an absent key of a const object
    // is undefined, and get throws on a value of another type.
    if (!item.contains("key") || !item["key"].is_string() ||
        !engine::SafeName::IsSafe(item["key"].get<std::string>())) {
        reason = "a book has no safe key";
        return false;
    }
    book.key = item["key"].get<std::string>();
    // The later failures append to this prefix, so their messages name the book.
    reason = "book " + book.key + ": ";
    if (book.key == "icons") {
        reason += "the name icons belongs to the icons bundle";
        return false;
    }
    if (!item.contains("version") || !ParseVersion(item["version"], book.version)) {
        reason += "version is not a whole number 0..4294967295";
        return false;
    }
    if (item.contains("packaged")) {
        if (!item["packaged"].is_boolean()) {
            reason += "packaged is not true or false";
            return false;
        }
        book.packaged = item["packaged"].get<bool>();
    }
    if (!item.contains("color") || !item["color"].is_string() ||
        !ParseColor(item["color"].get<std::string>(), book.color)) {
        reason += "color is not #rrggbb";
        return false;
    }
    if (!item.contains("frame") || !item["frame"].is_string() ||
        !IsArtName(item["frame"].get<std::string>())) {
        reason += "frame is not an art code point such as 1F436";
        return false;
    }
    book.frameArt = item["frame"].get<std::string>();
    if (!item.contains("pages") || !item["pages"].is_array() ||
        item["pages"].size() != BookList::kPagesPerBook) {
        reason +=
            "pages is not a list of " + std::to_string(BookList::kPagesPerBook) + " art names";
        return false;
    }
    for (const json& page : item["pages"]) {
        if (!page.is_string() || !IsArtName(page.get<std::string>())) {
            reason += "a page is not an art code point such as 1F436";
            return false;
        }
        // Appends in display order, so the entry must come in with no pages; Parse passes a new
        // one for each item.
        book.pageArt.push_back(page.get<std::string>());
    }
    return true;
}

}  // namespace

// The number is the page's zero-based place in pageArt, so a book with key cats and 15 pages gives
// 0_cats to 14_cats. Reordering the pages therefore changes which art an id stands for.
std::vector<std::string> BookEntry::PageIds() const {
    std::vector<std::string> ids;
    for (size_t i = 0; i < pageArt.size(); ++i) {
        ids.push_back(std::to_string(i) + "_" + key);
    }
    return ids;
}

std::optional<BookList> BookList::Load(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot read " + file.string();
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    auto list = Parse(text.str(), error);
    // Parse knows only the text, so the file's name is put before its message here.
    if (!list) {
        error = file.string() + ": " + error;
    }
    return list;
}

std::optional<BookList> BookList::Parse(const std::string& text, std::string& error) {
    // With exceptions turned off, a syntax error or an empty text comes back as a discarded value.
    const json root = json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        error = "not a JSON object";
        return std::nullopt;
    }
    BookList list;
    for (const auto& [field, value] : root.items()) {
        if (field != "iconsVersion" && field != "books") {
            error = "unknown field \"" + field + "\"";
            return std::nullopt;
        }
    }
    if (root.contains("iconsVersion") && !ParseVersion(root["iconsVersion"], list.iconsVersion)) {
        error = "iconsVersion is not a whole number 0..4294967295";
        return std::nullopt;
    }
    if (!root.contains("books") || !root["books"].is_array() || root["books"].empty()) {
        error = "books is not a list of books";
        return std::nullopt;
    }
    std::set<std::string> keys;
    size_t packaged = 0;
    for (const json& item : root["books"]) {
        BookEntry book;
        if (!ParseBook(item, book, error)) {
            return std::nullopt;
        }
        if (!keys.insert(book.key).second) {
            error = "book " + book.key + " is listed twice";
            return std::nullopt;
        }
        packaged += book.packaged ? 1 : 0;
        list.books.push_back(std::move(book));
    }
    // Having no packaged book is allowed; only a second one is refused.
    if (packaged > 1) {
        error = "more than one book is packaged";
        return std::nullopt;
    }
    return list;
}

}  // namespace builder
