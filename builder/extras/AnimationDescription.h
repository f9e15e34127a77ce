#pragma once
// One authored animation (content/data/animations/<name>.json): an armature or an animator
// controller in the engine's own format, the pieces of art its sprites are rendered from, and
// the animation or trigger names the game plays it by.

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Vector2.h"

namespace builder {

struct AnimationDescription {
    enum class Kind { ARMATURE, ANIMATOR };

    struct SpriteArt {
        // The sprite's name in the data and the sheet's sub-asset name.
        std::string name;
        // The art's code point name, such as "1F381".
        std::string art;
        int width = 0;
        int height = 0;
        // Of the shorter side, left clear on every edge when the art is fitted in.
        float margin = 0.02f;
        // The part of the rendered picture kept: x, y, width, height as fractions of it, from
        // the top-left corner.
        std::array<float, 4> crop{0, 0, 1, 1};
        bool flipX = false;
        engine::Vector2 pivot{0.5f, 0.5f};
    };

    // The file name without ".json"; the bundle's asset names start with it.
    std::string name;
    Kind kind = Kind::ARMATURE;
    // Animation names of an armature, trigger names of an animator.
    std::vector<std::string> required;
    std::vector<SpriteArt> sprites;
    // The "data" member as JSON text, for the engine's parsers and the bundle.
    std::string data;

    [[nodiscard]] static std::optional<AnimationDescription> Load(const std::filesystem::path& file,
                                                                  std::string& error);

    // Parses data with the engine's parser, and checks that every required name exists and
    // that every sprite the data names is one of sprites.
    [[nodiscard]] bool Check(std::string& error) const;
};

}  // namespace builder
