#pragma once
// Writes what the screen shows as JSON, for scripts and bug reports: the active scene's name,
// the screen's size, the members the game adds and every object of ScreenObjects, one a line.

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

class UiDumpWriter {
public:
    // False with the reason when the file cannot be written; an earlier file stays as it was.
    [[nodiscard]] static bool Write(const std::string& path, std::string& error);

    // A top-level member after the screen, for what the whole game is doing rather than one
    // object; the value is asked for at every dump. A second one of a name replaces the first.
    static void SetMember(const std::string& name, std::function<nlohmann::ordered_json()> value);
    static void RemoveMember(const std::string& name);
};

}  // namespace engine
