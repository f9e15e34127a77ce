/*
 * Keeps a coarse grid of bytes in which each cell stands for a square block of page pixels. Mark
 * sets the cells a disc reaches, and Write and Read carry the grid through a one-channel PNG. A
 * mask without cells ignores Mark, reads as 0 and refuses to be written.
 */
#include "engine/paint/GlitterMask.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "engine/assets/ImageDecoder.h"
#include "engine/render/PngWriter.h"

namespace engine {

GlitterMask::GlitterMask(int width, int height, int scale) : scale_(std::max(scale, 1)) {
    if (width > 0 && height > 0) {
        // Rounding up gives a partial block at the edge its own cell: 10 pixels at scale 4 make 3
        // cells.
        width_ = (width + scale_ - 1) / scale_;
        height_ = (height + scale_ - 1) / scale_;
        cells_.assign(static_cast<size_t>(width_) * height_, 0);
    }
}

void GlitterMask::Mark(int x, int y, int radius) {
    if (cells_.empty() || radius < 0) {
        return;
    }
    const long long r2 = static_cast<long long>(radius) * radius;
    // Division truncates towards zero, so a disc lying just left of or above the page can still
    // select cell 0; the distance test below rejects it.
    const int cellLeft = std::max((x - radius) / scale_, 0);
    const int cellRight = std::min((x + radius) / scale_, width_ - 1);
    const int cellTop = std::max((y - radius) / scale_, 0);
    const int cellBottom = std::min((y + radius) / scale_, height_ - 1);
    for (int cy = cellTop; cy <= cellBottom; ++cy) {
        // The cell's pixel nearest to the point decides whether the disc reaches it.
        const long long dy = std::clamp(y, cy * scale_, cy * scale_ + scale_ - 1) - y;
        for (int cx = cellLeft; cx <= cellRight; ++cx) {
            const long long dx = std::clamp(x, cx * scale_, cx * scale_ + scale_ - 1) - x;
            if (dx * dx + dy * dy <= r2) {
                cells_[static_cast<size_t>(cy) * width_ + cx] = 255;
            }
        }
    }
}

uint8_t GlitterMask::At(int cellX, int cellY) const {
    if (cellX < 0 || cellY < 0 || cellX >= width_ || cellY >= height_) {
        return 0;
    }
    return cells_[static_cast<size_t>(cellY) * width_ + cellX];
}

uint8_t GlitterMask::AtPixel(int x, int y) const {
    // Checked before dividing, because -1 / 4 is 0 and would read the first cell.
    if (x < 0 || y < 0) {
        return 0;
    }
    return At(x / scale_, y / scale_);
}

void GlitterMask::Clear() {
    std::fill(cells_.begin(), cells_.end(), 0);
}

bool GlitterMask::Write(const std::string& path, std::string& error) const {
    if (cells_.empty()) {
        error = "the glitter mask is empty";
        return false;
    }
    return PngWriter::Write(path, {width_, height_, 1, cells_, true}, error);
}

bool GlitterMask::Read(const std::string& path, std::string& error) {
    std::optional<DecodedImage> image = ImageDecoder::DecodeFile(path, error, 1);
    if (!image) {
        return false;
    }
    // The pixels are copied into cells_ without resizing it, so the sizes must agree before
    // anything is written.
    if (image->width != width_ || image->height != height_ ||
        image->pixels.size() != cells_.size()) {
        error = "it is " + std::to_string(image->width) + "x" + std::to_string(image->height) +
                ", not the mask's " + std::to_string(width_) + "x" + std::to_string(height_);
        return false;
    }
    std::transform(image->pixels.begin(), image->pixels.end(), cells_.begin(),
                   [](uint8_t grey) { return grey >= 128 ? uint8_t{255} : uint8_t{0}; });
    return true;
}

}  // namespace engine
