#pragma once
// Where sparkles were painted, at a fraction of the page's resolution, so that the renderer can
// animate glitter over those areas only.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class GlitterMask {
public:
    GlitterMask() = default;
    // Width and height are the page's; each mask cell covers scale x scale page pixels.
    GlitterMask(int width, int height, int scale);

    // The mask's size in cells.
    int width() const { return width_; }
    int height() const { return height_; }
    int scale() const { return scale_; }
    // Marks the cells within radius of the page point (x, y).
    void Mark(int x, int y, int radius);
    // Marks the cell under one page pixel, which must lie on the page.
    void MarkPixel(int x, int y) {
        cells_[static_cast<size_t>(y / scale_) * width_ + x / scale_] = 255;
    }
    // The cell's value (0 or 255) at mask coordinates; 0 outside.
    uint8_t At(int cellX, int cellY) const;
    // The cell's value under a page pixel.
    uint8_t AtPixel(int x, int y) const;
    void Clear();
    // Writes the cells as an 8-bit grey PNG, whole or not at all. False with the reason.
    [[nodiscard]] bool Write(const std::string& path, std::string& error) const;
    // Takes the cells from a PNG written by Write (grey above half marks a cell). False with
    // the reason, the mask unchanged, for a file that does not decode or is not the mask's
    // size.
    [[nodiscard]] bool Read(const std::string& path, std::string& error);
    const std::vector<uint8_t>& pixels() const { return cells_; }
    std::vector<uint8_t>& pixels() { return cells_; }

private:
    int width_ = 0;
    int height_ = 0;
    int scale_ = 1;
    std::vector<uint8_t> cells_;
};

}  // namespace engine
