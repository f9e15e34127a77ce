/*
 * Looks texts up in tables_, a map of language to key to text, and keeps labels current through
 * registered listeners. New data goes through Parse into separate tables and reaches tables_ only
 * when all of it is valid. SetLanguage calls Refresh itself, but loading or replacing data does
 * not, so the caller must refresh afterwards to update labels already shown. ChooseLanguage only
 * returns a code; SetLanguage applies it.
 */
#include "engine/platform/Localization.h"

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <nlohmann/json.hpp>
#include <system_error>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/TextFile.h"

namespace engine {

std::string Localization::Get(std::string_view key) {
    // An empty translation counts as found and is returned as it is; only a missing key moves on
    // to the fallback.
    if (const std::string* text = Find(language_, key)) {
        return *text;
    }
    if (const std::string* text = Find(kFallbackLanguage, key)) {
        return *text;
    }
    return std::string(key);
}

void Localization::SetLanguage(std::string code) {
    if (code == language_) {
        return;
    }
    language_ = std::move(code);
    Refresh();
}

bool Localization::LoadTables(std::string_view jsonText) {
    Tables loaded;
    if (!Parse(jsonText, loaded)) {
        return false;
    }
    for (auto& [language, table] : loaded) {
        // Merges key by key: texts {a: "1", b: "2"} loaded with {b: "3"} become {a: "1", b: "3"},
        // where ReplaceData would leave only {b: "3"}.
        Table& into = tables_[language];
        for (auto& [key, text] : table) {
            into.insert_or_assign(key, std::move(text));
        }
    }
    return true;
}

bool Localization::ReplaceData(std::string_view jsonText) {
    Tables loaded;
    if (!Parse(jsonText, loaded)) {
        return false;
    }
    tables_ = std::move(loaded);
    return true;
}

std::string Localization::ChooseLanguage(std::string_view override) {
    if (!override.empty()) {
        return std::string(override);
    }
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        // An unset variable counts as empty, and one without a usable language passes to the next:
        // LC_ALL=C, no LC_MESSAGES and LANG=ru_RU.UTF-8 give "ru".
        if (std::string language = LanguageOfLocale(value ? value : ""); !language.empty()) {
            return language;
        }
    }
    return std::string(kFallbackLanguage);
}

std::string Localization::LanguageOfLocale(std::string_view locale) {
    // Without a separator find_first_of gives npos and the whole name is kept: "de" stays "de",
    // while "sr@latin" gives "sr".
    const std::string_view language = locale.substr(0, locale.find_first_of("_.@"));
    if (language.size() < 2 || language.size() > 3 || language == "C") {
        return {};
    }
    std::string code;
    for (char c : language) {
        // Table lookups are case-sensitive, so "DE" has to become "de".
        if (c >= 'A' && c <= 'Z') {
            code += static_cast<char>(c - 'A' + 'a');
        } else if (c >= 'a' && c <= 'z') {
            code += c;
        } else {
            return {};
        }
    }
    return code;
}

bool Localization::LoadPackageTables(const std::filesystem::path& folder, std::string& error) {
    std::error_code failure;
    std::vector<std::filesystem::path> files;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, failure);
         !failure && it != std::filesystem::recursive_directory_iterator(); it.increment(failure)) {
        if (it->path().extension() == ".json" && it->is_regular_file(failure)) {
            files.push_back(it->path());
        }
    }
    // No file has been loaded yet, so a failed walk leaves the tables as they were.
    if (failure) {
        error = "Cannot read the localization folder " + folder.string() + ": " + failure.message();
        return false;
    }
    // Later files win on a shared key; sorting makes that the same on every machine.
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        std::string text;
        // Hides the parameter of the same name, so a skipped file does not touch the caller's
        // reason.
        std::string error;
        if (!TextFile::Read(file, text, error)) {
            Log::Error("Localization table could not be read and was skipped: " + file.string());
            continue;
        }
        if (!LoadTables(text)) {
            Log::Error("Localization table is malformed and was skipped: " + file.string());
        }
    }
    return true;
}

void Localization::Refresh() {
    // A listener may add or remove listeners; one removed meanwhile is not called any more.
    const auto snapshot = listeners_;
    for (const auto& [id, listener] : snapshot) {
        // Ids are never reused, so a match means this very listener is still registered. One added
        // during the loop is not in the snapshot and waits for the next Refresh.
        const bool registered =
            std::any_of(listeners_.begin(), listeners_.end(),
                        [id = id](const auto& entry) { return entry.first == id; });
        if (!registered) {
            continue;
        }
        // One failing label must not keep the others from their texts.
        try {
            listener();
        } catch (const std::exception& error) {
            Log::Exception(error);
        }
    }
}

int Localization::AddChangedListener(Listener listener) {
    const int id = nextListenerId_++;
    listeners_.emplace_back(id, std::move(listener));
    return id;
}

void Localization::RemoveChangedListener(int id) {
    std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
}

bool Localization::Parse(std::string_view jsonText, Tables& out) {
    const auto data = nlohmann::json::parse(jsonText, nullptr, false);
    // With exceptions off, malformed text parses to a discarded value, which is no object either.
    // On false, out may already hold some entries; the callers drop it.
    if (!data.is_object()) {
        return false;
    }
    for (const auto& [language, table] : data.items()) {
        if (!table.is_object()) {
            return false;
        }
        Table& into = out[language];
        for (const auto& [key, text] : table.items()) {
            if (!text.is_string()) {
                return false;
            }
            into.insert_or_assign(key, text.get<std::string>());
        }
    }
    return true;
}

const std::string* Localization::Find(std::string_view language, std::string_view key) {
    const auto table = tables_.find(language);
    if (table == tables_.end()) {
        return nullptr;
    }
    const auto text = table->second.find(key);
    return text == table->second.end() ? nullptr : &text->second;
}

}  // namespace engine
