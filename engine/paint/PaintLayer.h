#pragma once
// The child's paint: straight-alpha RGBA pixels drawn under the page's outline, with the
// rectangle that changed since the renderer last took it.

#include <cstdint>
#include <vector>

#include "engine/render/Texture.h"

namespace engine {

class PaintLayer {
public:
    PaintLayer() = default;
    // A transparent layer; sizes that are not positive give an empty layer.
    PaintLayer(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return pixels_.empty(); }
    // Four bytes a pixel (R, G, B, A).
    uint8_t* Row(int y) { return pixels_.data() + static_cast<size_t>(y) * width_ * 4; }
    const uint8_t* Row(int y) const { return pixels_.data() + static_cast<size_t>(y) * width_ * 4; }
    std::vector<uint8_t>& pixels() { return pixels_; }
    const std::vector<uint8_t>& pixels() const { return pixels_; }

    // Grows the dirty rectangle to cover rect, clipped to the layer.
    void MarkDirty(const PixelRect& rect);
    // The dirty rectangle, which starts again empty.
    PixelRect TakeDirty();
    const PixelRect& dirty() const { return dirty_; }

    // Makes every pixel transparent and marks the whole layer dirty.
    void Clear();
    // The rectangle clipped to the layer; empty when they do not meet.
    PixelRect Clip(const PixelRect& rect) const;

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> pixels_;
    PixelRect dirty_;
};

}  // namespace engine
