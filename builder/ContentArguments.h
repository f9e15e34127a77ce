#pragma once
// Reads the content builder's command line into its settings.

#include <filesystem>
#include <string>
#include <vector>

#include "builder/BuildSettings.h"

namespace builder {

class ContentArguments {
public:
    enum class Outcome { BUILD, HELP, FAILED };

    static constexpr const char* kUsage =
        "usage: colorbook-content --out DIR [--art DIR] [--classes 4x3,16x9,18x9,21x9] [--help]\n"
        "  --out DIR      writes DIR/package and DIR/server-content\n"
        "  --art DIR      the OpenMoji 17.0.0 package folder (default: the user's cache)\n"
        "  --classes LIST the screen classes to build, comma-separated\n";

    // dataDir is the authored data the program was built with. On FAILED, error holds a
    // one-line reason.
    static Outcome Parse(const std::vector<std::string>& args, const std::filesystem::path& dataDir,
                         BuildSettings& settings, std::string& error);
    // Where scripts/fetch-art keeps the art: $XDG_CACHE_HOME or ~/.cache.
    static std::filesystem::path DefaultArtDir();
    // The picture size of a screen class: width 2048 and the class's aspect; false for a class
    // that is not one of the four.
    static bool ClassSize(const std::string& screenClass, int& width, int& height);
};

}  // namespace builder
