#pragma once
// Where the content builder reads its sources and writes the package and server folders.

#include <filesystem>
#include <string>
#include <vector>

namespace builder {

struct BuildSettings {
    // The authored data: content/data of the source tree.
    std::filesystem::path dataDir;
    // The art package's root folder (it holds color/svg).
    std::filesystem::path artDir;
    // --out: the package goes to OUT/package, the server's content to OUT/server-content.
    std::filesystem::path outDir;
    // Screen classes without their dot: "4x3", "16x9", "18x9", "21x9".
    std::vector<std::string> classes;

    std::filesystem::path packageDir() const { return outDir / "package"; }
    std::filesystem::path serverDir() const { return outDir / "server-content"; }
};

}  // namespace builder
