#pragma once
// Builds the bundle "instruments" from content/data/instruments.json: the wallpaper tiles
// ("wallpaper_<id>"), the sparkles brush's textures ("sparkles_<id>") and the glitter overlay
// ("glitter", frames "glitter_0"...), where <id> is the texture id of the palette data.

#include <filesystem>
#include <string>

namespace builder {

class InstrumentTextureBuilder {
public:
    struct Result {
        int wallpapers = 0;
        int sparkles = 0;
        int glitterFrames = 0;
    };

    // Writes packageDir/instruments; false with the reason.
    [[nodiscard]] static bool Build(const std::filesystem::path& dataFile,
                                    const std::filesystem::path& packageDir, Result& result,
                                    std::string& error);
};

}  // namespace builder
