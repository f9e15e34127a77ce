#pragma once
// Writes what the screen shows as JSON, for scripts and bug reports: the active scene's name,
// the screen's size and every object of ScreenObjects, one a line.

#include <string>

namespace engine {

class UiDumpWriter {
public:
    // False with the reason when the file cannot be written; an earlier file stays as it was.
    [[nodiscard]] static bool Write(const std::string& path, std::string& error);
};

}  // namespace engine
