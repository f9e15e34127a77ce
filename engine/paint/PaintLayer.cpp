/*
 * Keeps an RGBA buffer and one rectangle of pending change. MarkDirty clips each rectangle before
 * merging it into dirty_, and TakeDirty hands the result over and resets it. Code that writes
 * through Row or pixels() has to call MarkDirty itself.
 */
#include "engine/paint/PaintLayer.h"

#include <algorithm>

namespace engine {

PaintLayer::PaintLayer(int width, int height) {
    if (width <= 0 || height <= 0) {
        return;
    }
    width_ = width;
    height_ = height;
    pixels_.assign(static_cast<size_t>(width) * height * 4, 0);
}

// A rect at x -4 with width 10 comes out at x 0 with width 6.
PixelRect PaintLayer::Clip(const PixelRect& rect) const {
    const int left = std::max(rect.x, 0);
    const int top = std::max(rect.y, 0);
    const int right = std::min(rect.x + rect.width, width_);
    const int bottom = std::min(rect.y + rect.height, height_);
    if (rect.empty() || right <= left || bottom <= top) {
        return {};
    }
    return {left, top, right - left, bottom - top};
}

void PaintLayer::MarkDirty(const PixelRect& rect) {
    const PixelRect clipped = Clip(rect);
    if (clipped.empty()) {
        return;
    }
    dirty_ = PixelRect::Union(dirty_, clipped);
}

PixelRect PaintLayer::TakeDirty() {
    const PixelRect taken = dirty_;
    dirty_ = {};
    return taken;
}

void PaintLayer::Clear() {
    std::fill(pixels_.begin(), pixels_.end(), uint8_t{0});
    MarkDirty({0, 0, width_, height_});
}

}  // namespace engine
