#pragma once
// Builds the bundle "animations" from content/data/animations.json and the descriptions it
// lists: for each description NAME the json asset NAME (the armature or animator controller)
// and the texture NAME_sprites, whose sub-assets are the sprites the data names. artDir is the
// art package's root folder.

#include <filesystem>
#include <string>

namespace builder {

class AnimationBuilder {
public:
    struct Result {
        int armatures = 0;
        int animators = 0;
        int sprites = 0;
    };

    // Every description is parsed with the engine's parsers before anything is written.
    [[nodiscard]] static bool Build(const std::filesystem::path& dataDir,
                                    const std::filesystem::path& artDir,
                                    const std::filesystem::path& packageDir, Result& result,
                                    std::string& error);
};

}  // namespace builder
