#pragma once
// Builds the bundle "coloring" from content/data/interface.json: the coloring screen's button
// pictures, rendered in full colour from the art, and the palette swatch and tool frame drawn
// in white so that a tint gives them their colour. Each is a square sprite named as the data
// names it.

#include <filesystem>
#include <string>

namespace builder {

class InterfaceIconBuilder {
public:
    static constexpr char kBundleName[] = "coloring";

    struct Result {
        // From the art, and drawn in code.
        int rendered = 0;
        int drawn = 0;
        // The bundle was newer than the data and the art and was kept.
        bool upToDate = false;
    };

    // Writes packageDir/coloring once every picture has decoded again and the bundle has
    // opened and loaded with the engine's own reader; false with the reason.
    [[nodiscard]] static bool Build(const std::filesystem::path& dataFile,
                                    const std::filesystem::path& artDir,
                                    const std::filesystem::path& packageDir, Result& result,
                                    std::string& error);
};

}  // namespace builder
