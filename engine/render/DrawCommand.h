#pragma once
// One draw of a frame as the renderer keeps it until the frame is composited: what decides its
// pixels, compared with the frame before to find what changed, and where they may land.

#include <array>
#include <cstdint>

#include "engine/core/Vector2.h"
#include "engine/render/SoftwareCompositor.h"

namespace engine {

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
