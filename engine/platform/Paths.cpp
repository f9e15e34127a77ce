/*
 * Works out the default folders from the environment and the running program, and adopts a data
 * folder only once it exists, so a failed change leaves the previous one in place.
 */
#include "engine/platform/Paths.h"

#include <cstdlib>
#include <system_error>

namespace engine {

std::filesystem::path Paths::DefaultDataFolder() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        return std::filesystem::path(xdg) / "colorbook";
    }
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home && *home ? home : ".") / ".local" / "share" / "colorbook";
}

std::filesystem::path Paths::DefaultPackageFolder() {
    std::error_code ec;
    // The link names the executable itself, so /opt/game/bin gives /opt/game/package; when it
    // cannot be read, the working directory stands in.
    std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
    return (ec ? std::filesystem::current_path() : program.parent_path()) / "package";
}

bool Paths::SetDataFolder(const std::filesystem::path& folder, std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec || !std::filesystem::is_directory(folder)) {
        error = "cannot use data folder " + folder.string() + ": " +
                (ec ? ec.message() : std::string("not a directory"));
        return false;
    }
    dataFolder_ = folder;
    return true;
}

}  // namespace engine
