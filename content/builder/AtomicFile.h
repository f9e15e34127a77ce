#pragma once
// Writes a whole file through a temporary file beside it and a rename, so that readers never
// see half of it.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

class AtomicFile {
public:
    // Creates the folder when missing. False with the reason.
    [[nodiscard]] static bool Write(const std::filesystem::path& path, std::string_view bytes,
                                    std::string& error);
};
