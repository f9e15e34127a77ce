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
    if (dirty_.empty()) {
        dirty_ = clipped;
        return;
    }
    const int left = std::min(dirty_.x, clipped.x);
    const int top = std::min(dirty_.y, clipped.y);
    const int right = std::max(dirty_.x + dirty_.width, clipped.x + clipped.width);
    const int bottom = std::max(dirty_.y + dirty_.height, clipped.y + clipped.height);
    dirty_ = {left, top, right - left, bottom - top};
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
