#pragma once
// A picture to draw: a rectangle of a texture with a pivot, shared by the images that show it.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Vector2.h"
#include "engine/render/Texture.h"

namespace engine {

class Sprite {
public:
    // The whole texture with its pivot in the middle.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture);
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, PixelRect rect,
                                          Vector2 pivot, std::string name);

    const std::shared_ptr<Texture>& texture() const { return texture_; }
    const PixelRect& rect() const { return rect_; }
    // 0..1 of the rectangle, from its bottom-left corner.
    Vector2 pivot() const { return pivot_; }
    const std::string& name() const { return name_; }
    // Distinct for every sprite made in this run.
    uint64_t id() const { return id_; }

private:
    Sprite() = default;

    std::shared_ptr<Texture> texture_;
    PixelRect rect_;
    Vector2 pivot_{0.5f, 0.5f};
    std::string name_;
    uint64_t id_ = 0;
};

}  // namespace engine
