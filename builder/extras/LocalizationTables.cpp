/*
 * Reads a folder tree of JSON text tables, checks them, looks texts up and copies the files on.
 * Load sorts the paths, and that order decides which file wins in Find. CheckComplete judges each
 * file by itself, while CheckHas goes through Find and so accepts a text from any file. CopyTo
 * copies from disk and not from the parsed tables, so the source folder must still be in place.
 */
#include "builder/extras/LocalizationTables.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <system_error>

#include <nlohmann/json.hpp>

namespace builder {

namespace {

// Accepts exactly two levels, language and key, with strings at the bottom; the first entry of
// another type ends the parse. The caller adds the path to the reason.
std::optional<LocalizationTables::Table> ParseTable(const std::string& text, std::string& error) {
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        error = "not a JSON object";
        return std::nullopt;
    }
    LocalizationTables::Table table;
    for (const auto& [language, texts] : json.items()) {
        if (!texts.is_object()) {
            error = "language \"" + language + "\" is not an object of texts";
            return std::nullopt;
        }
        // Creates the entry even for a language without texts, so CheckComplete sees it and
        // reports the keys it lacks.
        auto& entries = table[language];
        for (const auto& [key, value] : texts.items()) {
            if (!value.is_string()) {
                error = "\"" + language + "\" key \"" + key + "\" is not a string";
                return std::nullopt;
            }
            entries[key] = value.get<std::string>();
        }
    }
    return table;
}

}  // namespace

std::optional<LocalizationTables> LocalizationTables::Load(const std::filesystem::path& folder,
                                                           std::string& error) {
    std::error_code code;
    std::vector<std::filesystem::path> paths;
    // Uses increment with an error code because ++ would throw. An error ends the loop and is
    // reported after it. Subfolders are included, and the extension is matched with its case.
    for (std::filesystem::recursive_directory_iterator it(folder, code), end; !code && it != end;
         it.increment(code)) {
        if (it->is_regular_file() && it->path().extension() == ".json") {
            paths.push_back(it->path());
        }
    }
    if (code) {
        error = "cannot read the localization folder " + folder.string() + ": " + code.message();
        return std::nullopt;
    }
    // Directory order is unspecified; sorting gives the same winner in Find on every machine.
    std::sort(paths.begin(), paths.end());

    LocalizationTables tables;
    tables.folder_ = folder;
    for (const auto& path : paths) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        if (!in) {
            error = "cannot read " + path.string();
            return std::nullopt;
        }
        std::string reason;
        auto table = ParseTable(text.str(), reason);
        if (!table) {
            error = path.string() + ": " + reason;
            return std::nullopt;
        }
        tables.files_.push_back({path, std::move(*table)});
    }
    return tables;
}

bool LocalizationTables::CheckComplete(const std::vector<std::string>& languages,
                                       std::string& error) const {
    for (const File& file : files_) {
        for (const std::string& language : languages) {
            if (!file.table.contains(language)) {
                error = file.path.string() + ": no texts for \"" + language + "\"";
                return false;
            }
        }
        // Reached with an empty table only when no languages were asked for; begin() below must
        // not be dereferenced then.
        if (file.table.empty()) {
            continue;
        }
        // The map is sorted, so the alphabetically first language is the reference. Matching each
        // language against it in both directions makes all the key sets equal, including languages
        // that were not asked for.
        const auto& [firstLanguage, firstTexts] = *file.table.begin();
        for (const auto& [language, texts] : file.table) {
            for (const auto& [key, text] : firstTexts) {
                if (!texts.contains(key)) {
                    error = file.path.string() + ": \"" + language + "\" has no key \"" + key +
                            "\" (\"" + firstLanguage + "\" has it)";
                    return false;
                }
            }
            // The reverse direction: with "de" holding a and b, and "en" holding a, b and c, only
            // this loop notices c.
            for (const auto& [key, text] : texts) {
                if (!firstTexts.contains(key)) {
                    error = file.path.string() + ": \"" + firstLanguage + "\" has no key \"" + key +
                            "\" (\"" + language + "\" has it)";
                    return false;
                }
            }
        }
    }
    return true;
}

bool LocalizationTables::CheckHas(const std::vector<std::string>& keys,
                                  const std::vector<std::string>& languages,
                                  std::string& error) const {
    for (const std::string& language : languages) {
        for (const std::string& key : keys) {
            // Looks across all files, so a key may have its texts in different files for different
            // languages.
            if (Find(language, key) == nullptr) {
                error = "no \"" + language + "\" text for the key \"" + key + "\" in " +
                        folder_.string();
                return false;
            }
        }
    }
    return true;
}

const std::string* LocalizationTables::Find(const std::string& language,
                                            const std::string& key) const {
    // Walks from the last file to the first, so the later path wins. A file without the language
    // or the key is passed over, not taken as an answer. The pointer refers into files_ and lasts
    // only as long as these tables do.
    for (auto file = files_.rbegin(); file != files_.rend(); ++file) {
        const auto texts = file->table.find(language);
        if (texts == file->table.end()) {
            continue;
        }
        const auto text = texts->second.find(key);
        if (text != texts->second.end()) {
            return &text->second;
        }
    }
    return nullptr;
}

bool LocalizationTables::CopyTo(const std::filesystem::path& destination,
                                std::string& error) const {
    std::error_code code;
    for (const File& file : files_) {
        // Keeps subfolders: ui/a.json under the source folder becomes ui/a.json under the
        // destination. Each later step runs only if code is still clear, so the message names the
        // first failure. Files copied before a failure stay.
        const auto target = destination / std::filesystem::relative(file.path, folder_, code);
        if (!code) {
            std::filesystem::create_directories(target.parent_path(), code);
        }
        if (!code) {
            std::filesystem::copy_file(file.path, target,
                                       std::filesystem::copy_options::overwrite_existing, code);
        }
        if (code) {
            error = "cannot copy " + file.path.string() + " to " + destination.string() + ": " +
                    code.message();
            return false;
        }
    }
    return true;
}

}  // namespace builder
