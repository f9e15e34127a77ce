#pragma once
// What a stroke paints with: the brush, its colour, and for wallpaper and sparkles the texture
// that the stroke reveals.

#include <memory>
#include <string>

#include "engine/core/Color.h"
#include "engine/paint/Brush.h"
#include "engine/render/Texture.h"

namespace engine {

struct LineConfig {
    std::string name;
    const Brush* brush = nullptr;
    Color color;
    std::shared_ptr<Texture> texture;
};

}  // namespace engine
