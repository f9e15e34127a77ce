#pragma once
// The persistent data folder the game writes to and the read-only package folder it ships.

#include <filesystem>
#include <string>

namespace engine {

class Paths {
public:
    // $XDG_DATA_HOME/colorbook, else ~/.local/share/colorbook.
    static std::filesystem::path DefaultDataFolder();
    // The folder "package" beside the running program.
    static std::filesystem::path DefaultPackageFolder();
    static const std::filesystem::path& dataFolder() { return dataFolder_; }
    static const std::filesystem::path& packageFolder() { return packageFolder_; }
    // Creates the folder when missing; false with the reason when it cannot.
    [[nodiscard]] static bool SetDataFolder(const std::filesystem::path& folder,
                                            std::string& error);
    static void SetPackageFolder(const std::filesystem::path& folder) { packageFolder_ = folder; }

private:
    static inline std::filesystem::path dataFolder_;
    static inline std::filesystem::path packageFolder_;
};

}  // namespace engine
