#pragma once
// Looks at the statistics database before the game first uses it: a link, a folder or a file
// that is not a sound database is moved aside, and the rows that can still be read from a damaged
// database are carried over into its replacement, so that neither the game nor the rows stored
// so far are lost to one bad page.

#include <string>

namespace game {

class DatabaseRescue {
public:
    enum class Verdict { kSound, kMissing, kSetAside };

    // kSetAside when the file was moved away: the caller then makes a new database there and
    // calls CarryOver with the path the file was moved to.
    static Verdict Check(const std::string& path, std::string& asidePath);
    // Copies every readable row of the schema's tables from the moved file into the new one.
    static void CarryOver(const std::string& asidePath, const std::string& path);

    // Linking the file to a database elsewhere would send the game's writes out of its folder.
    static constexpr const char* kLinkSuffix = ".link";
    static constexpr const char* kCorruptSuffix = ".corrupt";
};

}  // namespace game
