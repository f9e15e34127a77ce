#pragma once
// Synthesises the game's effects and music loops from their recipes with sox:
// package/sounds/<name>.<ext>.

#include <filesystem>
#include <string>
#include <vector>

#include "builder/extras/SoundRecipe.h"
#include "builder/extras/SoxAudio.h"

namespace builder {

class SoundBuilder {
public:
    struct Result {
        int made = 0;
        int upToDate = 0;
    };

    // A file newer than the recipe file is kept; workDir holds the tracks before they are mixed.
    [[nodiscard]] static bool Build(const std::vector<SoundRecipe>& recipes,
                                    const std::filesystem::path& recipeFile, const SoxAudio& audio,
                                    const std::filesystem::path& packageDir,
                                    const std::filesystem::path& workDir, Result& result,
                                    std::string& error);
};

}  // namespace builder
