#pragma once
// Reads the game's command line.

#include <string>
#include <vector>

#include "game/app/LaunchOptions.h"

namespace game {

class CommandLine {
public:
    // False with a one-line reason for an unknown option, a missing value or a bad value.
    [[nodiscard]] static bool Parse(const std::vector<std::string>& args, LaunchOptions& options,
                                    std::string& error);
    static const char* Usage();
};

}  // namespace game
