#pragma once
// The authored localization tables (content/data/localization/*.json), read and checked before
// they are copied into the package: the game shows a missing key as the key itself, so a gap
// has to be caught here.

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace builder {

class LocalizationTables {
public:
    // Language code -> key -> text.
    using Table = std::map<std::string, std::map<std::string, std::string>>;

    struct File {
        std::filesystem::path path;
        Table table;
    };

    // Every *.json file under the folder, in path order. None, with the reason naming the
    // file, when a file does not parse or is not a table of texts.
    [[nodiscard]] static std::optional<LocalizationTables> Load(const std::filesystem::path& folder,
                                                                std::string& error);

    // Every file gives each of its languages the same keys, and holds every language of
    // languages; false naming the file, the language and a key.
    [[nodiscard]] bool CheckComplete(const std::vector<std::string>& languages,
                                     std::string& error) const;
    // Every key has a text in every language of languages.
    [[nodiscard]] bool CheckHas(const std::vector<std::string>& keys,
                                const std::vector<std::string>& languages,
                                std::string& error) const;

    // The text of key in language; a later file wins, as in the game. Null when none.
    const std::string* Find(const std::string& language, const std::string& key) const;

    const std::vector<File>& files() const { return files_; }
    const std::filesystem::path& folder() const { return folder_; }

    // The files as authored, each at its path relative to the source folder.
    [[nodiscard]] bool CopyTo(const std::filesystem::path& destination, std::string& error) const;

private:
    std::filesystem::path folder_;
    std::vector<File> files_;
};

}  // namespace builder
