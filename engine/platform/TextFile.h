#pragma once
// Reads a whole data file as text without exceptions: a folder, a device or anything else that
// is not a regular file in the file's place, and a failed read, come back as a reason.

#include <filesystem>
#include <string>

namespace engine {

class TextFile {
public:
    [[nodiscard]] static bool Read(const std::filesystem::path& path, std::string& text,
                                   std::string& error);
};

}  // namespace engine
