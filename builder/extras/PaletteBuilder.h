#pragma once
// The default palette (content/data/PaletteData.json), read with the game's own parser and
// checked before it is written to package/PaletteData.json and server-content/PaletteData.json.

#include <filesystem>
#include <optional>
#include <string>

#include "protocol/PaletteDataView.h"

namespace builder {

class PaletteBuilder {
public:
    // None, with the reason, for text the game's parser refuses.
    [[nodiscard]] static std::optional<protocol::PaletteDataView> Parse(const std::string& text,
                                                                        std::string& error);
    // Each of the seven instruments once; colour instruments with colours of six hex digits,
    // the wallpaper and sparkles instruments with texture ids below the given counts.
    [[nodiscard]] static bool Check(const protocol::PaletteDataView& palette, int wallpaperCount,
                                    int sparklesCount, std::string& error);
    [[nodiscard]] static bool Build(const std::filesystem::path& dataFile, int wallpaperCount,
                                    int sparklesCount, const std::filesystem::path& packageDir,
                                    const std::filesystem::path& serverDir, std::string& error);
};

}  // namespace builder
