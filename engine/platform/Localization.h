#pragma once
// Translated texts by key in the current language, with data that can be replaced while the
// game runs and a notification that tells every translated label to look its text up again.
//
// The data is one JSON object mapping a language code to an object of key to text:
//   {"en": {"update": "Update", "update_description": "A new version is ready"},
//    "ru": {"update": "Обновить"}}
// Every text must be a JSON string; anything else makes the whole data malformed. A key
// missing in the current language falls back to "en", then to the key itself. Use it from the
// main thread.

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class Localization {
public:
    using Listener = std::function<void()>;

    static constexpr std::string_view kFallbackLanguage = "en";

    static std::string Get(std::string_view key);
    static const std::string& language() { return language_; }
    // Notifies the listeners when the code differs from the current one.
    static void SetLanguage(std::string code);

    // Adds the languages and keys of the data to what is loaded; a key present in both takes
    // the new text. Malformed data changes nothing and gives false.
    [[nodiscard]] static bool LoadTables(std::string_view jsonText);
    // The same, but the data takes the place of everything loaded before.
    [[nodiscard]] static bool ReplaceData(std::string_view jsonText);

    // The override when it is not empty, else the language of the system locale (LC_ALL, then
    // LC_MESSAGES, then LANG, the first that names a language), else kFallbackLanguage.
    static std::string ChooseLanguage(std::string_view override);
    // The language part of a locale name: "de_DE.UTF-8" gives "de". Empty for "C", "POSIX",
    // an empty name and names whose language part is not two or three letters.
    static std::string LanguageOfLocale(std::string_view locale);
    // Loads every *.json file under the folder, in path order, through LoadTables. A file that
    // cannot be read or does not parse is logged with its path and skipped. False, with the
    // reason in error, only when the folder itself cannot be read.
    [[nodiscard]] static bool LoadPackageTables(const std::filesystem::path& folder,
                                                std::string& error);

    // Tells every listener to translate its texts again.
    static void Refresh();
    [[nodiscard]] static int AddChangedListener(Listener listener);
    static void RemoveChangedListener(int id);

private:
    using Table = std::map<std::string, std::string, std::less<>>;
    using Tables = std::map<std::string, Table, std::less<>>;

    static bool Parse(std::string_view jsonText, Tables& out);
    static const std::string* Find(std::string_view language, std::string_view key);

    static inline Tables tables_;
    static inline std::string language_{kFallbackLanguage};
    static inline std::vector<std::pair<int, Listener>> listeners_;
    static inline int nextListenerId_ = 1;
};

}  // namespace engine
