#pragma once
// One draw of a frame as the renderer keeps it until the frame is composited: what decides its
// pixels, compared with the frame before to find what changed, and where they may land.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "engine/core/Vector2.h"
#include "engine/render/SoftwareCompositor.h"

namespace engine {

// Whole pixels of a position, held near the target first so that far-off corners cannot overflow.
inline int FloorPixel(float x) {
    constexpr float kFar = 1 << 24;
    return static_cast<int>(std::floor(std::clamp(x, -kFar, kFar)));
}

inline int CeilPixel(float x) {
    constexpr float kFar = 1 << 24;
    return static_cast<int>(std::ceil(std::clamp(x, -kFar, kFar)));
}

// The pixels a quad may touch: the box of its corners, a pixel wider for filtering.
inline TexelBox PixelsAround(const std::array<Vector2, 4>& corners) {
    float minX = corners[0].x;
    float maxX = corners[0].x;
    float minY = corners[0].y;
    float maxY = corners[0].y;
    for (const Vector2& p : corners) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return {FloorPixel(minX) - 1, FloorPixel(minY) - 1, CeilPixel(maxX) + 1, CeilPixel(maxY) + 1};
}

struct DrawCommand {
    // The picture's copy and its version, which every change of its pixels moves on; a solid
    // quad has serial 0.
    uint64_t serial = 0;
    uint64_t version = 0;
    // Texels of the copy.
    FloatBox area;
    // Target pixels, y going down: the picture's bottom-left, top-left, top-right and
    // bottom-right corners.
    std::array<Vector2, 4> corners;
    Rgba8 tint;
    TexelBox clip;
    // The target pixels the draw may touch; empty when it touches none.
    TexelBox bounds;
    // Texels of the copy changed since the target was last composited; not compared.
    TexelBox changed;

    bool SameGeometry(const DrawCommand& other) const {
        return serial == other.serial && area == other.area && corners == other.corners &&
               tint == other.tint && clip == other.clip;
    }
    bool SamePicture(const DrawCommand& other) const {
        return SameGeometry(other) && version == other.version;
    }
};

}  // namespace engine
